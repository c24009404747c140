#include "field.h"

#include <algorithm>

namespace xbase {

RecordLayout::RecordLayout(std::vector<Field> fields) : fields_(std::move(fields)) {
    recordLength_ = 1;
    for (const Field& f : fields_) recordLength_ = std::max(recordLength_, f.offset + f.width);
}

std::optional<std::size_t> RecordLayout::find(std::string_view name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (equalsIgnoreCase(fields_[i].name, name)) return i;
    }
    return std::nullopt;
}

bool RecordLayout::hasMemo() const {
    for (const Field& f : fields_) {
        if (f.isMemoLike()) return true;
    }
    return false;
}

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

}  // namespace xbase
