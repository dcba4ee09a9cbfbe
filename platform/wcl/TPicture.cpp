/*
 * Owns at most one graphic, a bitmap or an icon, which is always a copy or one created here. Hold
 * is the one place that swaps it. It moves the OnChange hook from the old graphic to the new one
 * and fires the picture's own OnChange, so changes inside the graphic also reach listeners.
 */
#include "platform/wcl/TPicture.h"

#include "platform/wcl/TBitmap.h"
#include "platform/wcl/TIcon.h"

namespace {

template <typename T>
T* Holding(TGraphic* graphic)
{
    return dynamic_cast<T*>(graphic);
}

// An empty graphic of the same kind as model.
std::unique_ptr<TGraphic> SameKind(TGraphic* model)
{
    if (Holding<TIcon>(model))
        return std::make_unique<TIcon>();
    if (Holding<TBitmap>(model))
        return std::make_unique<TBitmap>();
    // A graphic that is neither an icon nor a bitmap raises EInvalidGraphic.
    throw EInvalidGraphic(QStringLiteral("Unsupported picture kind %1").arg(model->ClassName()));
}

} // namespace

TPicture::TPicture() = default;

TPicture::~TPicture()
{
    // Unhooks the graphic so the lambda holding this cannot fire while the members are destroyed.
    if (FGraphic)
        FGraphic->OnChange = nullptr;
}

void TPicture::Assign(TPersistent* Source)
{
    if (!Source) {
        SetGraphic(nullptr);
        return;
    }
    if (auto* picture = dynamic_cast<TPicture*>(Source)) {
        // Assigning a picture to itself is skipped.
        if (picture != this)
            SetGraphic(picture->Graphic());
        return;
    }
    if (auto* graphic = dynamic_cast<TGraphic*>(Source)) {
        SetGraphic(graphic);
        return;
    }
    TPersistent::Assign(Source);
}

void TPicture::SetGraphic(TGraphic* value)
{
    // A graphic already held is not copied onto itself. A null value always goes through, empties
    // the picture and fires OnChange.
    if (value == FGraphic.get() && value)
        return;
    if (!value) {
        Hold(nullptr);
        return;
    }
    // The copy is a fresh graphic of the same kind, so the caller keeps its own value.
    std::unique_ptr<TGraphic> copy = SameKind(value);
    copy->Assign(value);
    Hold(std::move(copy));
}

TBitmap* TPicture::Bitmap()
{
    // A held icon, or an empty picture, is replaced by an empty bitmap, which fires OnChange.
    if (!Holding<TBitmap>(FGraphic.get()))
        Hold(std::make_unique<TBitmap>());
    return static_cast<TBitmap*>(FGraphic.get());
}

TIcon* TPicture::Icon()
{
    if (!Holding<TIcon>(FGraphic.get()))
        Hold(std::make_unique<TIcon>());
    return static_cast<TIcon*>(FGraphic.get());
}

int32_t TPicture::Width() const
{
    return FGraphic ? FGraphic->Width() : 0;
}

int32_t TPicture::Height() const
{
    return FGraphic ? FGraphic->Height() : 0;
}

void TPicture::LoadFromFile(const QString& fileName)
{
    std::unique_ptr<TGraphic> graphic;
    // The test ignores case, so "LOGO.ICO" becomes an icon.
    if (fileName.endsWith(QStringLiteral(".ico"), Qt::CaseInsensitive))
        graphic = std::make_unique<TIcon>();
    else
        graphic = std::make_unique<TBitmap>();
    // If loading throws, the picture keeps what it held, since Hold comes after.
    graphic->LoadFromFile(fileName);
    Hold(std::move(graphic));
}

void TPicture::Hold(std::unique_ptr<TGraphic> graphic)
{
    // Detaching first keeps the old graphic, freed on the next line, from calling back.
    if (FGraphic)
        FGraphic->OnChange = nullptr;
    FGraphic = std::move(graphic);
    if (FGraphic)
        FGraphic->OnChange = [this](TObject*) { Changed(); };
    Changed();
}

void TPicture::Changed()
{
    if (OnChange)
        OnChange(this);
}
