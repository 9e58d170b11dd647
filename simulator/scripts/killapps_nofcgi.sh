#!/bin/sh
# Stops the device's applications before a firmware upgrade, so that the image has the memory. The web server and its
# host go on, because they carry the image; a reboot brings the others back.
exec killall sip phone autop
