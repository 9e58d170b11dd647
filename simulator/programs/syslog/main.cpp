// The process that forwards the log to a remote server.
#include "simulator/common/peer.h"

int main() { return sim::RunPeer(Process::Syslog, "syslog"); }
