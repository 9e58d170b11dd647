#pragma once

namespace store {

// Puts a staged import in place of "/config", at boot. False when that failed and the boot must stop.
bool CarryOutImport();

}  // namespace store
