/*
 * Applies counting and finishing to all clients in turn, and switches the clock they share.
 */
#include "host/transfer/transfers.h"

#include "host/transfer/native/transfer_client.h"

namespace Host::Transfers {

int InFlight() {
    int count = 0;
    for (const TransferClient* client : TransferClient::All()) {
        count += client->RequestsInFlight();
    }
    return count;
}

bool Finish(double maxSeconds) {
    // Clients share one deadline: of 2 seconds, a first client that takes 1.5 leaves 0.5 to the
    // next.
    const double deadline = TransferClock::Real() + maxSeconds;
    for (TransferClient* client : TransferClient::All()) {
        client->Finish(deadline);
    }
    return InFlight() == 0;
}

void RunInSteps(std::function<double()> clock) {
    TransferClock::Replace(std::move(clock));
}

} // namespace Host::Transfers
