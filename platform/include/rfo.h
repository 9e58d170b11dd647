// Certificate files.
#pragma once

extern "C" {

// Writes the certificates of a PEM or DER file to `target` as PEM. 0, or -1 for any other file, with `target` left
// as it was.
int rfo_convert_to_pem(const char* source, const char* target);
}
