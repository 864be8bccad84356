#pragma once

namespace devbackend {

class RouteTable;

// /payments-in and /payments-out: the newest 50 payments with the integer total, and recording
// one, which moves its account ("PAYMENT_IN" adds, "PAYMENT_OUT" subtracts). Recording needs
// manage rights on billing (in) or purchases (out).
void registerPartyPaymentRoutes(RouteTable &routes);

} // namespace devbackend
