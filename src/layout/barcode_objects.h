#pragma once

namespace vm {

class ObjectRegistry;

// Adds TGPostNetBarCode and TGFIMBarCode to a registry.
void registerBarcodeLayoutClasses(ObjectRegistry& registry);

}  // namespace vm
