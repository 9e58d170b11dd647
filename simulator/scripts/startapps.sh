#!/bin/sh
# Starts again the applications that killapps_nofcgi.sh stopped, when the upgrade that they were stopped for has
# failed; those that still run go on.
exec /app/bin/tell-init start sip phone autop
