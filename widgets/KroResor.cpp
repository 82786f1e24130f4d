#include "KroResor.h"

KroResor::KroResor() = default;
KroResor::~KroResor() = default;
