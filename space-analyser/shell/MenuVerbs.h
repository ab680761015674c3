#pragma once
// A shell verb (TvtnMenuVerb: key name, menu text, command template) and the
// verb list of the registration components (TvtnMenuVerbs).
#include <string>

#include "platform/vcl/Collections.h"

class TvtnMenuVerb : public vcl::TCollectionItem {
 public:
  using vcl::TCollectionItem::TCollectionItem;
  // Copies Name, Caption and Command of another verb.
  void Assign(const vcl::TCollectionItem& source) override;

  std::string Name;     // key under "shell" ("open", "scan")
  std::string Caption;  // menu text, "&" marks the access key
  // Command template: a leading macro is expanded (ExpandMacro), "%1" is
  // left for the shell (the file or folder).
  std::string Command;
};

class TvtnMenuVerbs : public vcl::TCollection {
 public:
  TvtnMenuVerbs();
  TvtnMenuVerb* GetItem(int index) const { return static_cast<TvtnMenuVerb*>(Items(index)); }
  TvtnMenuVerb* Add() { return static_cast<TvtnMenuVerb*>(AddItem()); }
  // Appends a verb with the given fields.
  TvtnMenuVerb* Add(const std::string& name, const std::string& caption, const std::string& command);
};
