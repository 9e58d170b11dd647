// The phone process: the door station's own application, with its keypad, card reader, relays and display.
#include "simulator/common/peer.h"

int main() { return sim::RunPeer(Process::Phone, "phone"); }
