#pragma once
// Answers the dialogs a window runs, in the user's place: each takes the
// next step of a script, and the class names are kept in the order the
// dialogs opened. The status window can be run to its end.

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>

#include "design/print_status.h"
#include "design/surface_dialogs.h"

namespace vm::test {

class ScriptedRunner {
public:
    using Step = std::function<bool(QDialog&)>;
    ScriptedRunner() : saved_(SurfaceDialogs::runner()) {
        SurfaceDialogs::runner() = [this](QDialog& dialog) {
            opened << QString::fromLatin1(dialog.metaObject()->className());
            if (steps.empty()) return false;
            const Step step = steps.front();
            steps.pop_front();
            return step(dialog);
        };
    }
    ~ScriptedRunner() { SurfaceDialogs::runner() = saved_; }
    ScriptedRunner(const ScriptedRunner&) = delete;
    ScriptedRunner& operator=(const ScriptedRunner&) = delete;

    std::deque<Step> steps;
    QStringList opened;

private:
    SurfaceDialogs::Runner saved_;
};

// The status window run modally; `watch` sees it whenever events run, and
// its button is pressed once the run has ended and waits for Ok.
inline bool runStatus(QDialog& dialog, const std::function<void(TPrintStatus&)>& watch = {}) {
    auto& status = dynamic_cast<TPrintStatus&>(dialog);
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (watch) watch(status);
        if (status.outcome() != TPrintStatus::Outcome::Running && status.isVisible()) {
            status.findChild<QPushButton*>(QStringLiteral("StatusButton"))->click();
        }
    });
    timer.start();
    return status.exec() == QDialog::Accepted;
}

}  // namespace vm::test
