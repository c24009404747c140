#pragma once

#include <QValidator>

namespace xbase {
class CodePage;
}

namespace vm {

// Refuses, as it is typed or pasted, text the open file's code page cannot
// hold, and says which character was refused.
class CodePageValidator : public QValidator {
    Q_OBJECT
public:
    explicit CodePageValidator(QObject* parent = nullptr);

    // The code page of the open file; nullptr while none is open.
    void setCodePage(const xbase::CodePage* codePage) { codePage_ = codePage; }

    State validate(QString& input, int& pos) const override;

signals:
    void refused(const QString& why);

private:
    const xbase::CodePage* codePage_ = nullptr;
};

}  // namespace vm
