#pragma once
// One section (column) of a header control. Sections are created by their
// collection (THeaderSections::Add) and freed by it; freeing a section
// directly takes it out of its collection first.

#include "platform/rtl/TPersistent.h"
#include "platform/wcl/TAlignment.h"

#include <QString>
#include <cstdint>

class THeaderSections;

class THeaderSection : public TPersistent {
public:
    ~THeaderSection() override;

    QString ClassName() const override { return QStringLiteral("THeaderSection"); }
    // Copies text, width, width limits, alignment and AllowClick of another section.
    void Assign(TPersistent* Source) override;

    const QString& Text() const { return FText; }
    void SetText(const QString& Value);
    int32_t Width() const { return FWidth; }
    // Kept between MinWidth and MaxWidth.
    void SetWidth(int32_t Value);
    int32_t MinWidth() const { return FMinWidth; }
    // At least 0 and at most MaxWidth; the width follows.
    void SetMinWidth(int32_t Value);
    int32_t MaxWidth() const { return FMaxWidth; }
    // At least MinWidth and at most 10000; the width follows.
    void SetMaxWidth(int32_t Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    // A section that does not allow clicks neither looks pressed nor reports
    // OnSectionClick.
    bool AllowClick() const { return FAllowClick; }
    void SetAllowClick(bool Value);

    // The left edge: the widths of the sections before this one added up.
    int32_t Left() const;
    int32_t Right() const { return Left() + FWidth; }
    // The position in the collection, -1 outside one.
    int32_t Index() const;
    THeaderSections* Collection() const { return FCollection; }

private:
    friend class THeaderSections;
    explicit THeaderSection(THeaderSections* Collection) : FCollection(Collection) {}
    void Changed();

    THeaderSections* FCollection;
    QString FText;
    int32_t FWidth = 50;
    int32_t FMinWidth = 0;
    int32_t FMaxWidth = 10000;
    TAlignment FAlignment = taLeftJustify;
    bool FAllowClick = true;
};
