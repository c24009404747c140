#include "design/image_browser.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStorageInfo>

#include "core/messages.h"
#include "metafile/metafile.h"

namespace vm {

namespace {

const QString kCaption = QStringLiteral("Load Image File (BMP/WMF)");
constexpr int kPreviewMargin = 10;

}  // namespace

PicturePreview::PicturePreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Preview"));
}

void PicturePreview::setPicture(const Picture& picture) {
    picture_ = picture;
    update();
}

void PicturePreview::setStretch(bool on) {
    stretch_ = on;
    update();
}

void PicturePreview::paintEvent(QPaintEvent*) {
    if (picture_.isEmpty()) return;
    QPainter painter(this);
    const QRect target = stretch_ ? rect() : QRect(QPoint(), picture_.size());
    if (picture_.kind() == Picture::Kind::Metafile) {
        metafile::play(painter, picture_.bytes(), target);
    } else {
        painter.drawImage(target, picture_.image());
    }
}

TGImageBrowser::TGImageBrowser(const ImageChoice& options, QWidget* parent)
    : PropertyDialog(QStringLiteral("TGImageBrowser"), kCaption, 40003, parent) {
    places_ = new QComboBox(this);
    places_->setObjectName(QStringLiteral("DriveList"));
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady()) places_->addItem(volume.rootPath());
    }
    places_->insertItem(0, QDir::homePath());
    connect(places_, &QComboBox::activated, this,
            [this](int at) { openDirectory(places_->itemText(at)); });
    path_ = new QLabel(this);
    path_->setObjectName(QStringLiteral("DirectoryLabel"));
    folders_ = new QListWidget(this);
    folders_->setObjectName(QStringLiteral("DirectoryList"));
    connect(folders_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { openDirectory(dir_.filePath(item->text())); });
    files_ = new QListWidget(this);
    files_->setObjectName(QStringLiteral("FileList"));
    connect(files_, &QListWidget::currentTextChanged, this, &TGImageBrowser::selectFile);
    connect(files_, &QListWidget::itemActivated, this, &QDialog::accept);

    previewPanel_ = new QWidget(this);
    previewPanel_->setObjectName(QStringLiteral("PreviewPanel"));
    previewPanel_->setMinimumSize(200, 200);
    preview_ = new PicturePreview(previewPanel_);

    auto* group = new QGroupBox(QStringLiteral(" Options "), this);
    stretch_ = new QCheckBox(QStringLiteral("Stretch"), group);
    stretch_->setObjectName(QStringLiteral("Stretch"));
    stretch_->setToolTip(QStringLiteral("Stretch image to max display size"));
    autoSize_ = new QCheckBox(QStringLiteral("AutoSize"), group);
    autoSize_->setObjectName(QStringLiteral("AutoSize"));
    autoSize_->setToolTip(QStringLiteral("AutoSize TImage"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(stretch_);
    groupLayout->addWidget(autoSize_);
    stretch_->setChecked(options.stretch);
    autoSize_->setChecked(options.autoSize && !options.stretch);
    preview_->setStretch(stretch_->isChecked());
    connect(stretch_, &QCheckBox::toggled, this, &TGImageBrowser::stretchTicked);
    connect(autoSize_, &QCheckBox::toggled, this, &TGImageBrowser::autoSizeTicked);

    auto* lists = new QVBoxLayout;
    lists->addWidget(places_);
    lists->addWidget(path_);
    lists->addWidget(folders_, 1);
    lists->addWidget(files_, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(previewPanel_, 1);
    right->addWidget(group);
    auto* row = new QHBoxLayout;
    row->addLayout(lists, 1);
    row->addLayout(right, 1);
    body()->addLayout(row);

    openDirectory(QDir::currentPath());
}

ImageChoice TGImageBrowser::choice() const {
    return {chosenFile_, stretch_->isChecked(), autoSize_->isChecked()};
}

void TGImageBrowser::openDirectory(const QString& path) {
    const QDir dir(path);
    if (!dir.exists()) return;
    dir_ = QDir(dir.canonicalPath());
    path_->setText(QDir::toNativeSeparators(dir_.path()));
    folders_->clear();
    QStringList subdirs = dir_.entryList(QDir::Dirs | QDir::NoDot, QDir::Name | QDir::IgnoreCase);
    if (dir_.isRoot()) subdirs.removeAll(QStringLiteral(".."));
    folders_->addItems(subdirs);
    QSignalBlocker quiet(files_);
    files_->clear();
    files_->addItems(dir_.entryList({QStringLiteral("*.bmp"), QStringLiteral("*.wmf")},
                                    QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase));
    chosenFile_.clear();
    preview_->setPicture(Picture());
}

void TGImageBrowser::selectFile(const QString& name) {
    if (name.isEmpty()) return;
    chosenFile_ = dir_.filePath(name);
    try {
        preview_->setPicture(Picture::fromFile(chosenFile_));
    } catch (const PictureError&) {
        preview_->setPicture(Picture());
        showError(QStringLiteral("Error loading file!"), kCaption);
    }
    fitPreview();
}

void TGImageBrowser::stretchTicked(bool on) {
    if (on) autoSize_->setChecked(false);
    preview_->setStretch(on);
    fitPreview();
}

void TGImageBrowser::autoSizeTicked(bool on) {
    if (on) stretch_->setChecked(false);
    fitPreview();
}

void TGImageBrowser::resizeEvent(QResizeEvent* event) {
    PropertyDialog::resizeEvent(event);
    fitPreview();
}

void TGImageBrowser::fitPreview() {
    const QRect panel = previewPanel_->rect();
    if (autoSize_->isChecked() && !preview_->picture().isEmpty()) {
        preview_->setGeometry(QRect(QPoint(), preview_->picture().size()));
    } else if (stretch_->isChecked()) {
        preview_->setGeometry(panel);
    } else {
        preview_->setGeometry(panel.adjusted(0, 0, -kPreviewMargin, -kPreviewMargin));
    }
}

}  // namespace vm
