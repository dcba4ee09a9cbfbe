// The path tree between the folder edit line and the file list: Desktop,
// the drives and the current folder as a chain of pieces; a double click
// opens the node's folder.

#include "app/USFTP.h"

#include "platform/rtl/ExtractStrings.h"
#include "platform/rtl/FilePath.h"
#include "platform/rtl/TStringList.h"
#include "platform/shell/Environment.h"
#include "platform/shell/LogicalDrives.h"
#include "platform/shell/SHGetFileInfo.h"
#include "platform/wcl/TApplication.h"
#include "platform/wcl/TButton.h"
#include "platform/wcl/TImageList.h"
#include "platform/wcl/TPanel.h"
#include "platform/wcl/TTreeView.h"

namespace {

const QString CurrentPathText = QStringLiteral("Current Path");

// The panel's two heights at 96 dpi and the button's caption for each.
constexpr int32_t CollapsedHeight = 23;
constexpr int32_t ExpandedHeight = 80;

void ShowPathTree(TFrmSFTP& Form, bool Expanded)
{
    Form.PLocalTree->SetHeight(Form.ScaleByScreenDpi(Expanded ? ExpandedHeight : CollapsedHeight));
    Form.BLocalTree->SetCaption(Expanded ? QStringLiteral("\u2227") : QStringLiteral("\u2228"));
}

QString DesktopFolder(const TFrmSFTP& Form)
{
    QString Profile = Form.GetEnvVariable(QStringLiteral("HOME"));
    if (!Profile.endsWith(PathDelim))
        Profile += PathDelim + QStringLiteral("Desktop");
    return Profile;
}

// A top-level node with the list's picture ImageIndex, or the shell's small
// icon of Folder when the shell has one.
TTreeNode* AddPlace(TFrmSFTP& Form, const QString& Text, int32_t ImageIndex, const QString& Folder)
{
    TTreeNode* Node = Form.TVLocalTree->Items()->Add(nullptr, Text);
    SHFILEINFOW Info;
    if (SHGetFileInfoW(Folder, Info, SHGFI_ICON | SHGFI_SMALLICON) != 0) {
        const int32_t Added = Form.ImageList1->AddIcon(Info.hIcon.get());
        if (Added >= 0)
            ImageIndex = Added;
    }
    Node->SetImageIndex(ImageIndex);
    Node->SetSelectedIndex(ImageIndex);
    return Node;
}

} // namespace

void TFrmSFTP::OpenLocalDrives(const QString& Path)
{
    // Only the shell icons of this rebuild stay after the form's images.
    for (int32_t i = ImageList1->Count() - 1; i >= MaxImageCount; --i)
        ImageList1->Delete(i);

    TTreeNodes* Nodes = TVLocalTree->Items();
    Nodes->BeginUpdate();
    try {
        Nodes->Clear();
        AddPlace(*this, QStringLiteral("Desktop"), 4, DesktopFolder(*this));
        for (const QString& Drive : GetLogicalDriveStrings())
            AddPlace(*this, Drive, 3, Drive);
        TTreeNode* Piece = Nodes->Add(nullptr, CurrentPathText);
        Piece->SetImageIndex(5);
        Piece->SetSelectedIndex(5);

        // The chain starts at the root, which splitting at the delimiter
        // would drop.
        TStringList Pieces;
        if (Path.startsWith(PathDelim))
            Pieces.Add(PathDelim);
        ExtractStrings(PathDelim, QString(), Path, &Pieces);
        for (int32_t i = 0; i < Pieces.Count(); ++i) {
            Piece = Nodes->AddChild(Piece, Pieces.Strings(i));
            Piece->SetImageIndex(1);
            Piece->SetSelectedIndex(1);
        }
    } catch (...) {
        Nodes->EndUpdate();
        throw;
    }
    Nodes->EndUpdate();
}

void TFrmSFTP::TVLocalTreeDblClick(TObject*)
{
    TTreeNodes* Nodes = TVLocalTree->Items();
    const int32_t Count = Nodes->Count();
    int32_t SelectedAt = Count;
    QString Target;
    for (int32_t i = 0; i < Count; ++i) {
        if (Nodes->Item(i)->Selected()) {
            SelectedAt = i;
            Target = Nodes->Item(i)->Text();
            break;
        }
    }
    int32_t CurrentPathAt = Count;
    for (int32_t i = 0; i < Count; ++i) {
        if (Nodes->Item(i)->Text() == CurrentPathText) {
            CurrentPathAt = i;
            break;
        }
    }

    // Current Path and the chain give the path down to the chosen piece;
    // Current Path itself (or no choice) the whole path with a delimiter.
    if (SelectedAt >= CurrentPathAt) {
        Target.clear();
        for (int32_t i = CurrentPathAt + 1; i < Count; ++i) {
            Target += Nodes->Item(i)->Text();
            if (i == SelectedAt)
                break;
            if (!Target.endsWith(PathDelim))
                Target += PathDelim;
        }
    }

    // A drive node opens the drive's root: its own path, since a drive here
    // has no current folder of its own to step out of.
    if (Target == QStringLiteral("Desktop"))
        OpenLocalDir(DesktopFolder(*this), QString());
    else
        OpenLocalDir(Target, QString());

    ShowPathTree(*this, false);
}

void TFrmSFTP::TVLocalTreeExpanding(TObject*, TTreeNode*, bool& AllowExpansion)
{
    ShowPathTree(*this, true);
    AllowExpansion = true;
}

void TFrmSFTP::TVLocalTreeCollapsing(TObject*, TTreeNode* Node, bool& AllowCollapse)
{
    if (Node->Text() == CurrentPathText)
        ShowPathTree(*this, false);
    AllowCollapse = true;
}

void TFrmSFTP::BLocalTreeClick(TObject*)
{
    if (PLocalTree->Height() == ScaleByScreenDpi(CollapsedHeight)) {
        ShowPathTree(*this, true);
        TVLocalTree->FullExpand();
    } else {
        ShowPathTree(*this, false);
        TVLocalTree->FullCollapse();
    }
}

void TFrmSFTP::PLocalTreeExit(TObject*)
{
    ShowPathTree(*this, false);
    TVLocalTree->FullCollapse();
}

QString TFrmSFTP::GetEnvVariable(const QString& Name) const
{
    return GetEnvironmentVariable(Name);
}
