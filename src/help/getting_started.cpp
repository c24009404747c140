#include "help/getting_started.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>

#include "core/settings.h"

namespace vm {

namespace {

// Each link's target is its own text, which picks the help topic.
const char* const kPage = R"(<h2>Getting started</h2>
<p>Velmontra keeps your addresses in address files. One is made for you the
first time the program starts, so you can begin typing at once.</p>
<ul>
<li>Make another address file: <a href="NEW">NEW</a></li>
<li>Bring in addresses from another program's <a href="DBASE">DBASE</a> file
or from an <a href="ASCII">ASCII</a> text file</li>
<li><a href="ADD">ADD</a> a name and address, or <a href="CHANGE">CHANGE</a> one</li>
<li><a href="FIND">FIND</a> a name, or <a href="DELETE">DELETE</a> it</li>
</ul>
<p>Questions? See <a href="FREQUENTLY ASKED QUESTIONS">FREQUENTLY ASKED QUESTIONS</a>
or <a href="TECHNICAL SUPPORT">TECHNICAL SUPPORT</a>.</p>)";

}  // namespace

int gettingStartedTopic(const QString& linkText) {
    static const std::pair<const char*, int> topics[] = {{"NEW", 1037},
                                                         {"DBASE", 1021},
                                                         {"ASCII", 1023},
                                                         {"ADD", 1030},
                                                         {"CHANGE", 1030},
                                                         {"FIND", 1026},
                                                         {"DELETE", 2099},
                                                         {"TECHNICAL SUPPORT", 1015},
                                                         {"FREQUENTLY ASKED QUESTIONS", 2098}};
    const QString wanted = linkText.toUpper();
    for (const auto& [text, topic] : topics) {
        if (wanted == QLatin1String(text)) return topic;
    }
    return 0;
}

TGettingStarted::TGettingStarted(QString settingsFile, QWidget* parent)
    : QDialog(parent), settingsFile_(std::move(settingsFile)) {
    setObjectName(QStringLiteral("TGettingStarted"));
    setWindowTitle(QStringLiteral("Getting Started"));
    auto* layout = new QVBoxLayout(this);
    page_ = new QTextBrowser(this);
    page_->setObjectName(QStringLiteral("Page"));
    page_->setOpenLinks(false);
    page_->setHtml(QString::fromUtf8(kPage));
    layout->addWidget(page_);
    connect(page_, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { followLink(url.toString(QUrl::FullyDecoded)); });

    auto* row = new QHBoxLayout;
    hide_ = new QCheckBox(QStringLiteral("Do not show this screen at start up"), this);
    hide_->setObjectName(QStringLiteral("HideCheck"));
    hide_->setChecked(Settings(settingsFile_).gettingStartedHidden());
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(hide_);
    row->addStretch();
    row->addWidget(ok);
    layout->addLayout(row);
    resize(520, 420);
}

void TGettingStarted::followLink(const QString& linkText) {
    if (const int topic = gettingStartedTopic(linkText)) emit helpRequested(topic);
}

void TGettingStarted::done(int result) {
    Settings(settingsFile_).writeGettingStartedHidden(hide_->isChecked());
    QDialog::done(result);
}

}  // namespace vm
