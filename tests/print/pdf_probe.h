#pragma once
// Reads a PDF file back with the poppler tools: words with their boxes in
// inches, the page count and size, the text of each page, a page as pixels.

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <vector>

namespace vm::test {

class PdfProbe {
public:
    static constexpr double kPointsPerInch = 72.0;

    explicit PdfProbe(QString pdfPath, QString scratchDir = {})
        : path_(std::move(pdfPath)), scratch_(std::move(scratchDir)) {}

    // False when a tool is missing (the caller skips).
    static bool toolsInstalled() {
        for (const char* tool : {"pdftotext", "pdfinfo", "pdftoppm"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty()) return false;
        }
        return true;
    }

    struct Word {
        QString text;
        QRectF inches;
        int page;  // from 1
    };

    std::vector<Word> words() const {
        const QString xml = run("pdftotext", {"-bbox", path_, "-"});
        // Attributes in pdftotext's order: xMin, yMin, xMax, yMax.
        static const QRegularExpression item(
            QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                           "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
        std::vector<Word> result;
        int page = 0;
        for (const auto& match : item.globalMatch(xml)) {
            if (match.captured(0) == QStringLiteral("<page ")) {
                ++page;
                continue;
            }
            const QRectF points(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                                QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()));
            result.push_back({match.captured(5),
                              QRectF(points.topLeft() / kPointsPerInch, points.size() / kPointsPerInch),
                              page});
        }
        return result;
    }

    QRectF wordInches(const QString& text) const {
        for (const Word& word : words()) {
            if (word.text == text) return word.inches;
        }
        ADD_FAILURE() << "no word " << text.toStdString();
        return QRectF();
    }

    QString info(const QString& key) const {
        for (const QString& line : run("pdfinfo", {path_}).split('\n')) {
            if (line.startsWith(key + ":")) return line.mid(key.size() + 1).simplified();
        }
        return QString();
    }

    QStringList pageTexts() const {
        QStringList pages = run("pdftotext", {"-layout", path_, "-"}).split('\f');
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
        for (QString& page : pages) page = page.simplified();
        return pages;
    }

    QImage rasterPage(int page, int dpi) const {
        const QString prefix = scratch_ + "/raster";
        run("pdftoppm", {"-r", QString::number(dpi), "-gray", "-f", QString::number(page), "-l",
                         QString::number(page), "-singlefile", path_, prefix});
        return QImage(prefix + ".pgm");
    }

private:
    static QString run(const QString& tool, const QStringList& arguments) {
        QProcess process;
        process.start(tool, arguments);
        EXPECT_TRUE(process.waitForFinished(30000)) << tool.toStdString();
        EXPECT_EQ(process.exitCode(), 0) << tool.toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QString path_;
    QString scratch_;
};

}  // namespace vm::test
