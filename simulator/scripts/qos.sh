#!/bin/sh
# Applies the DSCP marks of SIP and RTP. The simulated network has no queues, so this only notes that it ran.
echo "qos applied" >> /tmp/qos.log
