#include "space-analyser/shell/MenuVerbs.h"

void TvtnMenuVerb::Assign(const vcl::TCollectionItem& source) {
  if (auto* verb = dynamic_cast<const TvtnMenuVerb*>(&source)) {
    Name = verb->Name;
    Caption = verb->Caption;
    Command = verb->Command;
    return;
  }
  vcl::TCollectionItem::Assign(source);
}

TvtnMenuVerbs::TvtnMenuVerbs()
    : vcl::TCollection([](vcl::TCollection* c) { return std::make_unique<TvtnMenuVerb>(c); }) {}

TvtnMenuVerb* TvtnMenuVerbs::Add(const std::string& name, const std::string& caption,
                                 const std::string& command) {
  TvtnMenuVerb* verb = Add();
  verb->Name = name;
  verb->Caption = caption;
  verb->Command = command;
  return verb;
}
