#pragma once

#include <optional>

#include "labels/label_setup.h"

class QWidget;

namespace vm {

class DataRoot;

// Change Layout: asks whether the stock comes from the template list or is
// typed in, then runs that dialog. The setup with the new stock (its
// description and layout file kept), or nothing when cancelled or when the
// template table cannot be opened (the user has been told).
std::optional<LabelSetup> chooseLabelStock(const LabelSetup& current, const DataRoot& root,
                                           QWidget* parent);

}  // namespace vm
