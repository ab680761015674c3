// The chain of classes that can be made by name.
#include "platform/mfc/RuntimeClass.h"

#include <cstring>

namespace {
// Function-local, so registrations made while other units are initialised find it built.
const CRuntimeClass*& Chain() {
  static const CRuntimeClass* first = nullptr;
  return first;
}
}  // namespace

mfc::ClassRegistration::ClassRegistration(CRuntimeClass* cls) {
  cls->m_pNext = Chain();
  Chain() = cls;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* name) {
  if (!name) return nullptr;
  for (const CRuntimeClass* c = Chain(); c; c = c->m_pNext)
    if (std::strcmp(c->m_lpszClassName, name) == 0) return c;
  return nullptr;
}

CCmdTarget* CRuntimeClass::CreateObject(const char* name) {
  const CRuntimeClass* c = FromName(name);
  return c ? c->CreateObject() : nullptr;
}
