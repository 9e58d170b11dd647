// The provisioning process.
#include "simulator/common/peer.h"

int main() { return sim::RunPeer(Process::Provisioning, "autop"); }
