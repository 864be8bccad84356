#pragma once

namespace devbackend {

// The totals of a statement, a cash book or any list of signed money movements, one rule for all:
// each total is the sum of the rows it stands under. Money in adds the rows of zero or more, money
// out the rows below zero (as a positive figure), so a reversal shows where its row shows, not
// netted against what it takes back.
class SignedRowTotals {
public:
    void add(long long paise);

    long long in() const { return m_in; }
    long long out() const { return m_out; }

private:
    long long m_in = 0;
    long long m_out = 0;
};

} // namespace devbackend
