#pragma once

#include <memory>

class QGuiApplication;

namespace vm::cli {

// Layout objects measure fonts and build their menus, which needs an
// application object. A command keeps what this returns while it works: a
// new application (offscreen, nothing is shown), or nothing when there is
// one already.
std::unique_ptr<QGuiApplication> guiApplicationIfNone();

}  // namespace vm::cli
