#pragma once
// An icon: a picture with transparency that can render at several sizes.
// Width and Height give the size it is drawn at; an icon that holds a
// picture cannot change them.

#include "platform/wcl/TGraphic.h"

#include <memory>

class QIcon;
class QImage;

class TIcon : public TGraphic {
public:
    TIcon();
    ~TIcon() override;

    QString ClassName() const override { return QStringLiteral("TIcon"); }
    // Copies another icon; nil empties this one.
    void Assign(TPersistent* Source) override;

    int32_t Width() const override;
    int32_t Height() const override;
    // Raise EInvalidGraphicOperation "Cannot change the size of an icon"
    // while the icon holds a picture.
    void SetWidth(int32_t value) override;
    void SetHeight(int32_t value) override;
    bool HasPicture() const;
    void LoadFromFile(const QString& fileName) override;

    // Platform-internal: the icon as Qt's, set with the size to draw it at,
    // and its picture at a size.
    const QIcon& Icon() const;
    void SetIcon(const QIcon& icon, int32_t width, int32_t height);
    QImage ToImage(int32_t width, int32_t height) const;

protected:
    // Draws the picture blended by its alpha.
    void Draw(TCanvas* canvas, const TRect& rect) override;

private:
    struct Data;
    std::unique_ptr<Data> FData;
};
