// While a firmware image is on its way, the library sees nothing of it but the web server's spool folder. The watchdog
// fails the upgrade when the image does not come, stalls or vanishes.
#pragma once

// Whether the spool has room for the largest image that the upgrader can take.
bool SpoolHasRoomForImage();

// Starts the watchdog's thread, in place of an earlier one. False when no thread can be made.
bool StartUploadWatchdog();

// Ends the thread, without any effect on the upgrade.
void StopUploadWatchdog();
