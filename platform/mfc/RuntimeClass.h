#pragma once
// Classes that can be made by name at run time: a class declares
// DECLARE_DYNCREATE(Name) in its body and IMPLEMENT_DYNCREATE(Name, Base) in
// its source; RUNTIME_CLASS(Name) is its descriptor, and
// CRuntimeClass::FromName("Name") finds the descriptor of any such class
// linked into the program.
#include <type_traits>

#include "platform/mfc/MessageMap.h"

struct CRuntimeClass {
  const char* m_lpszClassName;
  CCmdTarget* (*m_pfnCreateObject)();
  const CRuntimeClass* m_pNext;  // the chain of every registered class

  // A new object of the class (owned by the caller).
  CCmdTarget* CreateObject() const { return m_pfnCreateObject(); }
  // The descriptor of the class named `name`, or nullptr.
  static const CRuntimeClass* FromName(const char* name);
  // A new object of the class named `name`, or nullptr when none is known.
  static CCmdTarget* CreateObject(const char* name);
};

namespace mfc {
// Puts a descriptor into the chain; the IMPLEMENT_DYNCREATE of each class does it.
struct ClassRegistration {
  explicit ClassRegistration(CRuntimeClass* cls);
};
}  // namespace mfc

#define RUNTIME_CLASS(theClass) (&theClass::class##theClass)

#define DECLARE_DYNCREATE(theClass)     \
 public:                                \
  static CRuntimeClass class##theClass; \
  static CCmdTarget* CreateObject();    \
                                        \
 private:

#define IMPLEMENT_DYNCREATE(theClass, baseClass)                                           \
  static_assert(std::is_base_of_v<baseClass, theClass>);                                   \
  CCmdTarget* theClass::CreateObject() { return new theClass; }                            \
  CRuntimeClass theClass::class##theClass = {#theClass, &theClass::CreateObject, nullptr}; \
  static const ::mfc::ClassRegistration s_registration##theClass(RUNTIME_CLASS(theClass));
