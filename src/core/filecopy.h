#pragma once

#include <QString>

namespace vm {

// Copies the bytes of `source` to `destination`, replacing what was there.
// The copy is written to a temporary file beside the destination and renamed
// over it, so after a crash the destination holds either its old or its new
// content. A destination that is a symbolic link is replaced by the copy; its
// target is not written. Fails, touching neither file, when both names lead to
// the same file (another spelling, a symbolic link, a hard link).
// On failure `errorText`, when given, receives a sentence for the user.
bool copyFile(const QString& source, const QString& destination, QString* errorText = nullptr);

}  // namespace vm
