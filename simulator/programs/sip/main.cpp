// The SIP process, which also delivers pictures by FTP and e-mail.
#include "simulator/common/peer.h"

int main() { return sim::RunPeer(Process::Sip, "sip"); }
