#include "ObjProgramClass.h"

void ObjProgramClass::Set_Captions() {}
void ObjProgramClass::Set_VoiceCaptions() {}
