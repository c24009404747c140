#include "core/memosearch.h"

#include <QString>

namespace vm {

bool memoContains(QStringView memoText, QStringView text) {
    if (memoText.isEmpty() || text.isEmpty()) return false;
    // Upper-cased whole rather than compared with Qt::CaseInsensitive, so a
    // sharp s in the memo is found by "SS" as the capitals read.
    const QString memo = memoText.left(memoSearchMemoLimit).toString().toUpper();
    const QString wanted = text.left(memoSearchTextLimit).toString().toUpper();
    return memo.contains(wanted);
}

}  // namespace vm
