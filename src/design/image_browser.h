#pragma once

#include <QDir>
#include <QWidget>

#include "design/property_dialog.h"
#include "layout/layout_host.h"
#include "layout/picture.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;

namespace vm {

// The browser's preview of one picture: stretched over its panel, or at the
// picture's own size, or at the panel less a margin.
class PicturePreview : public QWidget {
    Q_OBJECT
public:
    explicit PicturePreview(QWidget* parent = nullptr);
    void setPicture(const Picture& picture);
    const Picture& picture() const { return picture_; }
    void setStretch(bool on);
    bool stretch() const { return stretch_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Picture picture_;
    bool stretch_ = true;
};

// "Load Image File (BMP/WMF)": places (mounted volumes), the folders of the
// current one, its picture files, and a preview of the file selected. Ok
// hands back the file and the two options.
class TGImageBrowser : public PropertyDialog {
    Q_OBJECT
public:
    explicit TGImageBrowser(const ImageChoice& options, QWidget* parent = nullptr);
    ImageChoice choice() const;

    QDir directory() const { return dir_; }
    void openDirectory(const QString& path);
    // Loads the file into the preview; a file that cannot be loaded is
    // reported and the preview cleared.
    void selectFile(const QString& name);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void stretchTicked(bool on);
    void autoSizeTicked(bool on);
    void fitPreview();

    QDir dir_;
    QString chosenFile_;
    QComboBox* places_;
    QLabel* path_;
    QListWidget* folders_;
    QListWidget* files_;
    QWidget* previewPanel_;
    PicturePreview* preview_;
    QCheckBox* stretch_;
    QCheckBox* autoSize_;
};

}  // namespace vm
