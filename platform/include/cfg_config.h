// The whole configuration as a file: for a backup, or to bring one device's settings to another. A ".cfg" file holds
// lines of "SECTION KEY = value", as the device's defaults do; a ".tgz" archive holds one such file, "config.cfg".
#pragma once

extern "C" {

// Packs the saved settings into the download folder, and names the file in `name`. 0, or -1.
int cfg_export_config(char* name, int size);

// Sets and saves the file's settings; live status is left alone. All of them or none: 0, or -1. `reply` gets a line
// for the person who imported it.
int cfg_import_config_to_local(const char* path, char* reply, int size);
int cfg_import_config(const char* path);
}
