#include "barcode_objects.h"

#include "fim_barcode.h"
#include "imb_barcode.h"
#include "object_registry.h"
#include "postnet_barcode.h"

namespace vm {

void registerBarcodeLayoutClasses(ObjectRegistry& registry) {
    registry.add<TGPostNetBarCode>();
    registry.add<TGFIMBarCode>();
    registry.add<TGIMBarCode>();
}

}  // namespace vm
