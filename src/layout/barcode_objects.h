#pragma once

namespace vm {

class ObjectRegistry;

// Adds TGPostNetBarCode, TGFIMBarCode and TGIMBarCode to a registry.
void registerBarcodeLayoutClasses(ObjectRegistry& registry);

}  // namespace vm
