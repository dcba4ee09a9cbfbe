#pragma once
// A header: a row of sections (columns) whose widths the user changes by
// dragging the edge at a section's right end, and which report clicks.
//
// Dragging an edge: the press reports OnSectionTrack with tsTrackBegin and
// the section's width; every move sets the section to the new width (kept
// within its MinWidth and MaxWidth) and reports tsTrackMove with it; the
// release reports tsTrackEnd and then, when the width differs from where
// the drag began, OnSectionResize. A press and release on the same section
// (away from its edge) reports OnSectionClick when the section allows
// clicks. Changing a width in code reports nothing.

#include "platform/wcl/TCustomControl.h"
#include "platform/wcl/THeaderSection.h"
#include "platform/wcl/THeaderSections.h"

#include <functional>
#include <memory>

enum TSectionTrackState { tsTrackBegin, tsTrackMove, tsTrackEnd };

class THeaderControl;

using TSectionNotifyEvent = std::function<void(THeaderControl* HeaderControl, THeaderSection* Section)>;
using TSectionTrackEvent =
    std::function<void(THeaderControl* HeaderControl, THeaderSection* Section, int32_t Width, TSectionTrackState State)>;

class THeaderControl : public TCustomControl {
public:
    explicit THeaderControl(TComponent* AOwner);
    ~THeaderControl() override;

    QString ClassName() const override { return QStringLiteral("THeaderControl"); }

    THeaderSections* Sections() const { return FSections.get(); }
    // Takes over the sections of Value (see THeaderSections::Assign).
    void SetSections(THeaderSections* Value) { FSections->Assign(Value); }

    TSectionNotifyEvent OnSectionClick;
    TSectionNotifyEvent OnSectionResize;
    TSectionTrackEvent OnSectionTrack;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

    virtual void SectionClick(THeaderSection* Section);
    virtual void SectionResize(THeaderSection* Section);
    virtual void SectionTrack(THeaderSection* Section, int32_t Width, TSectionTrackState State);

private:
    friend class THeaderSections;
    void SectionsChanged();
    // The section whose right edge is within reach of X (the later one
    // where reaches overlap), nullptr when none.
    THeaderSection* EdgeAt(int32_t X) const;
    // The section under X, nullptr right of the last one.
    THeaderSection* SectionAt(int32_t X) const;
    // The section of the drag in progress, nullptr when it was freed.
    THeaderSection* DragSection() const;
    void DrawSection(const TRect& Rect, THeaderSection* Section, bool Pressed);
    void ShowEdgeCursor(bool OnEdge);

    enum class TDrag { None, Track, Press };

    std::unique_ptr<THeaderSections> FSections;
    TDrag FDrag = TDrag::None;
    THeaderSection* FDragSection = nullptr;
    int32_t FDragStartX = 0;
    int32_t FDragStartWidth = 0;
    bool FPressedDown = false;
};
