#include "ObjProgramClass.h"

void ObjProgramClass::Set_NRPN_PAMP() {}
