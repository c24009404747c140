#pragma once

#include "graphic_control.h"
#include "picture.h"

namespace vm {

// A picture: a bitmap, icon or metafile, stretched into its box on paper.
class TGImage : public TGGraphicControl {
    Q_OBJECT
public:
    explicit TGImage(QObject* owner = nullptr);
    QString className() const override { return QStringLiteral("TGImage"); }
    const PropertyList& properties() const override;

    bool autoSize() const { return autoSize_; }
    // Switching one of AutoSize and Stretch on switches the other off.
    void setAutoSize(bool on);
    bool stretch() const { return stretch_; }
    void setStretch(bool on);
    const Picture& picture() const { return picture_; }
    void setPicture(const Picture& picture);
    void clearPicture() { setPicture(Picture()); }

    // With AutoSize at zoom 1.0 the box takes the picture's size.
    void fitToPicture();
    // The menu's "Load Image From Disk": false when the file could not be
    // loaded (the user is told, and the picture is cleared).
    bool loadFromFile(const QString& fileName);
    void loadImageFromDisk();

    void popupMenuPopup() override;
    void paint(QPainter& painter) override;
    void printObject(PrintJob& job, double x, double y) override;

protected:
    void addMenuEntries(ObjectMenu& menu) override;

private:
    bool autoSize_ = false;
    bool stretch_ = true;
    Picture picture_;
};

}  // namespace vm
