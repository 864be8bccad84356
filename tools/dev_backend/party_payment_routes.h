#pragma once

namespace httplib {
class Server;
}

namespace devbackend {

class DevBackend;

// /payments-in and /payments-out: the newest 50 payments with the integer total, and recording
// one, which moves its account ("PAYMENT_IN" adds, "PAYMENT_OUT" subtracts). Recording needs
// manage rights on billing (in) or purchases (out).
void registerPartyPaymentRoutes(httplib::Server &server, DevBackend &backend);

} // namespace devbackend
