// The whole configuration at once: exports, imports and the provisioning template.
#pragma once

extern "C" {

enum { CFG_EXPORT_NAME_SIZE = 1024 };

// Packs the saved settings, the lists and the files of "/config" into a tgz archive in "/tmp/download/", and puts its
// file name into `name`. The first encrypts it with the common AES key of the provisioning settings, and fails
// without one. 0, or -1.
int cfg_export_config(char* name, int size);
int cfg_export_config_noencrypt(char* name, int size);

// Replaces the whole configuration with that of an archive that an export made, encrypted or not, and reboots into it.
// The archive is checked first: 0, or -1 with nothing changed.
int cfg_import_config(const char* path);

// Takes the settings of a configuration file in the template's form into the live and the saved settings, all of
// them or none; a secret (setting::IsSecret) that it gives empty keeps its stored value. `report`
// (CFG_IMPORT_REPORT_SIZE bytes) gets a line on what was done. 0, or -1.
enum { CFG_IMPORT_REPORT_SIZE = 4560 };
int cfg_import_config_to_local(const char* path, char* report);

// Writes every durable setting, one a line as "SECTION KEY = value", to "/tmp/autop_config_template.conf", the form
// in which a provisioning server hands settings out. The secrets (setting::IsSecret) stand in it empty, as the pages
// show them. 0, or -1.
int export_autop_profile();
}
