#include "core/returns/return_list_signals.h"

#include "moc_return_list_signals.cpp"
