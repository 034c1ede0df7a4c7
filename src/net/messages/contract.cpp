#include "net/messages/contract.h"

#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/stubs/logging.h>
#include <google/protobuf/util/json_util.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "net/messages/body_scan.h"
#include "net/messages/message_shape.h"
#include "platform/engine/log.h"

namespace Tovu::Messages {
namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Reflection;
using detail::FieldShape;
using detail::MessageShape;
using detail::ShapeOf;

// Calls `visit` with the value of a singular field (index < 0) or of one list element:
// an arithmetic value, a const std::string&, or a const Message* for a sub-message.
template <class Visit>
auto VisitValue(const Message& m, const FieldDescriptor* f, int index, Visit&& visit) {
  const Reflection* r = m.GetReflection();
  const bool one = index < 0;
  switch (f->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32:
      return visit(one ? r->GetInt32(m, f) : r->GetRepeatedInt32(m, f, index));
    case FieldDescriptor::CPPTYPE_INT64:
      return visit(one ? r->GetInt64(m, f) : r->GetRepeatedInt64(m, f, index));
    case FieldDescriptor::CPPTYPE_UINT32:
      return visit(one ? r->GetUInt32(m, f) : r->GetRepeatedUInt32(m, f, index));
    case FieldDescriptor::CPPTYPE_UINT64:
      return visit(one ? r->GetUInt64(m, f) : r->GetRepeatedUInt64(m, f, index));
    case FieldDescriptor::CPPTYPE_DOUBLE:
      return visit(one ? r->GetDouble(m, f) : r->GetRepeatedDouble(m, f, index));
    case FieldDescriptor::CPPTYPE_FLOAT:
      return visit(one ? r->GetFloat(m, f) : r->GetRepeatedFloat(m, f, index));
    case FieldDescriptor::CPPTYPE_BOOL:
      return visit(one ? r->GetBool(m, f) : r->GetRepeatedBool(m, f, index));
    case FieldDescriptor::CPPTYPE_ENUM:
      return visit(one ? r->GetEnumValue(m, f) : r->GetRepeatedEnumValue(m, f, index));
    case FieldDescriptor::CPPTYPE_STRING: {
      std::string scratch;
      return visit(one ? r->GetStringReference(m, f, &scratch)
                       : r->GetRepeatedStringReference(m, f, index, &scratch));
    }
    case FieldDescriptor::CPPTYPE_MESSAGE:
      return visit(one ? &r->GetMessage(m, f) : &r->GetRepeatedMessage(m, f, index));
  }
  throw std::logic_error("unknown field kind");
}

// A proto3 scalar counts as set when its bits are not all zero, which -0.0 passes.
bool AtDefault(const Message& m, const FieldDescriptor* f) {
  const Reflection* r = m.GetReflection();
  if (!r->HasField(m, f)) return true;
  if (f->cpp_type() == FieldDescriptor::CPPTYPE_FLOAT) return r->GetFloat(m, f) == 0.0f;
  if (f->cpp_type() == FieldDescriptor::CPPTYPE_DOUBLE) return r->GetDouble(m, f) == 0.0;
  return false;
}

bool ValueEquals(const Message& a, const Message& b, const FieldDescriptor* f, int index) {
  return VisitValue(a, f, index, [&](const auto& x) {
    return VisitValue(b, f, index, [&](const auto& y) {
      using X = std::decay_t<decltype(x)>;
      if constexpr (!std::is_same_v<X, std::decay_t<decltype(y)>>)
        return false;
      else if constexpr (std::is_same_v<X, const Message*>)
        return Equals(*x, *y);
      else
        return x == y;
    });
  });
}

size_t ValueHash(const Message& m, const FieldDescriptor* f, int index) {
  return VisitValue(m, f, index, [](const auto& x) -> size_t {
    using X = std::decay_t<decltype(x)>;
    if constexpr (std::is_same_v<X, const Message*>)
      return Hash(*x);
    else
      return std::hash<X>{}(x);  // std::hash folds -0.0 onto 0.0
  });
}

// Visits every present sub-message of `m`, `m` first.
template <class Visit>
void EveryMessage(Message& m, Visit&& visit) {
  visit(m);
  const Reflection* r = m.GetReflection();
  for (const FieldShape* f : ShapeOf(m).messages) {
    if (f->repeated) {
      for (int i = 0; i < r->FieldSize(m, f->field); ++i) EveryMessage(*r->MutableRepeatedMessage(&m, f->field, i), visit);
    } else if (r->HasField(m, f->field)) {
      EveryMessage(*r->MutableMessage(&m, f->field), visit);
    }
  }
}

bool NegativeZero(const Message& m, const Reflection* r, const FieldDescriptor* f) {
  if (f->cpp_type() == FieldDescriptor::CPPTYPE_FLOAT) {
    const float v = r->GetFloat(m, f);
    return v == 0 && std::signbit(v);
  }
  const double v = r->GetDouble(m, f);
  return v == 0 && std::signbit(v);
}

// Whether `m` or a message it holds has a singular -0.0. Only the fields the shape names
// are looked at, and only where a float can be: a type that can hold none is not searched.
bool HoldsNegativeZero(const Message& m, const Reflection* r, const MessageShape& shape) {
  for (const FieldShape* f : shape.singularFloats)
    if (NegativeZero(m, r, f->field)) return true;
  for (const FieldShape* f : shape.messages) {
    if (!f->sub->holdsFloat) continue;
    if (!f->repeated) {
      if (!r->HasField(m, f->field)) continue;
      const Message& sub = r->GetMessage(m, f->field);
      if (HoldsNegativeZero(sub, sub.GetReflection(), *f->sub)) return true;
      continue;
    }
    const int n = r->FieldSize(m, f->field);
    if (n == 0) continue;
    // The elements of one list are of one class, so they share its reflection.
    const Reflection* elements = r->GetRepeatedMessage(m, f->field, 0).GetReflection();
    for (int i = 0; i < n; ++i)
      if (HoldsNegativeZero(r->GetRepeatedMessage(m, f->field, i), elements, *f->sub)) return true;
  }
  return false;
}

// The generated code writes and merges -0.0, which the wire body must not carry. Unknown
// fields are dropped where they come in (Parse), so no message holds one to write.
bool NeedsCleaning(const Message& m) {
  const MessageShape& shape = ShapeOf(m);
  return shape.holdsFloat && HoldsNegativeZero(m, m.GetReflection(), shape);
}

// A copy without -0.0 and unknown fields.
std::unique_ptr<Message> CleanCopy(const Message& m) {
  std::unique_ptr<Message> copy(m.New());
  copy->CopyFrom(m);
  copy->DiscardUnknownFields();
  EveryMessage(*copy, [](Message& x) {
    const Reflection* r = x.GetReflection();
    for (const FieldShape* f : ShapeOf(x).singularFloats)
      if (NegativeZero(x, r, f->field)) r->ClearField(&x, f->field);
  });
  return copy;
}

// `m` itself, or a cleaned copy held in `keep` when `m` needs one.
const Message& Cleaned(const Message& m, std::unique_ptr<Message>& keep) {
  if (!NeedsCleaning(m)) return m;
  keep = CleanCopy(m);
  return *keep;
}

// While a Parse runs on this thread, the runtime's log lines land here.
thread_local std::string* t_parseNotes = nullptr;

void RuntimeLogLine(google::protobuf::LogLevel level, const char*, int,
                    const std::string& text) {
  if (t_parseNotes) {
    if (!t_parseNotes->empty()) *t_parseNotes += "; ";
    *t_parseNotes += text;
    return;
  }
  using engine::log::Level;
  const Level to = level == google::protobuf::LOGLEVEL_INFO      ? Level::Info
                   : level == google::protobuf::LOGLEVEL_WARNING ? Level::Warning
                                                                 : Level::Error;
  engine::log::Write(to, text, "net");
}

}  // namespace

bool Equals(const Message& a, const Message& b) {
  if (&a == &b) return true;
  const auto* d = a.GetDescriptor();
  if (d != b.GetDescriptor()) return false;
  const Reflection* ra = a.GetReflection();
  const Reflection* rb = b.GetReflection();
  for (int k = 0; k < d->field_count(); ++k) {
    const FieldDescriptor* f = d->field(k);
    if (f->is_repeated()) {
      const int n = ra->FieldSize(a, f);
      if (n != rb->FieldSize(b, f)) return false;
      for (int i = 0; i < n; ++i)
        if (!ValueEquals(a, b, f, i)) return false;
    } else if (f->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
      const bool has = ra->HasField(a, f);
      if (has != rb->HasField(b, f)) return false;
      if (has && !ValueEquals(a, b, f, -1)) return false;
    } else if (!ValueEquals(a, b, f, -1)) {
      return false;
    }
  }
  return true;
}

size_t Hash(const Message& message) {
  size_t hash = 1;
  const auto* d = message.GetDescriptor();
  const Reflection* r = message.GetReflection();
  for (int k = 0; k < d->field_count(); ++k) {
    const FieldDescriptor* f = d->field(k);
    if (f->is_repeated()) {
      size_t list = 0;
      for (int i = 0; i < r->FieldSize(message, f); ++i) list = list * 31 + ValueHash(message, f, i);
      hash ^= list;
    } else if (!AtDefault(message, f)) {
      hash ^= ValueHash(message, f, -1);
    }
  }
  return hash;
}

SizedBody::SizedBody(const Message& message) : message_(&Cleaned(message, keep_)) {
  RouteRuntimeLog();
  size_ = message_->ByteSizeLong();
  if (size_ > static_cast<size_t>(INT_MAX))
    throw std::length_error(message_->GetTypeName() + " is too large to write: " + std::to_string(size_) + " bytes");
}

void SizedBody::WriteTo(uint8_t* out) const { message_->SerializeWithCachedSizesToArray(out); }

std::string Serialize(const Message& message) {
  const SizedBody body(message);
  std::string out(body.size(), '\0');
  body.WriteTo(reinterpret_cast<uint8_t*>(out.data()));
  return out;
}

size_t Size(const Message& message) {
  std::unique_ptr<Message> keep;
  return Cleaned(message, keep).ByteSizeLong();
}

void Merge(Message& into, const Message& from) {
  if (into.GetDescriptor() != from.GetDescriptor())
    throw std::invalid_argument("cannot merge " + from.GetTypeName() + " into " +
                                into.GetTypeName());
  // The runtime refuses to merge a message into itself; a copy appends its lists once more.
  std::unique_ptr<Message> keep;
  into.MergeFrom(&into == &from ? *(keep = CleanCopy(from)) : Cleaned(from, keep));
}

namespace {

// Runs the runtime's reading of `body` (`read` gets its size); its log lines become the
// error text.
template <class F>
ParseResult ReadBody(const Message& out, std::string_view body, F&& read) {
  RouteRuntimeLog();
  ParseResult result;
  std::string notes;
  if (body.size() > static_cast<size_t>(INT_MAX)) {
    notes = "too large";
  } else {
    t_parseNotes = &notes;
    result.ok = read(static_cast<int>(body.size()));
    t_parseNotes = nullptr;
  }
  if (result.ok) return result;
  result.error = "Parse failed for " + out.GetTypeName() + " (" + std::to_string(body.size()) + " bytes)";
  if (!notes.empty()) result.error += ": " + notes;
  return result;
}

// Into a cleared `out`; unknown fields are dropped when the scan found some.
ParseResult ParseBody(Message& out, std::string_view body, const BodyScan& scan) {
  ParseResult result = ReadBody(out, body, [&](int size) { return out.ParseFromArray(body.data(), size); });
  if (!result.ok)
    out.Clear();
  else if (scan.verdict != BodyScan::Verdict::Fits || scan.unknownFields)
    out.DiscardUnknownFields();
  return result;
}

std::string_view Chars(std::span<const uint8_t> body) {
  return std::string_view(reinterpret_cast<const char*>(body.data()), body.size());
}

BodyScan ScanAll(const Message& out, std::string_view body) {
  return ScanBody(out, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(body.data()), body.size()),
                  std::numeric_limits<size_t>::max());
}

}  // namespace

ParseResult MergeFromBody(Message& out, std::string_view body) {
  const BodyScan scan = ScanAll(out, body);
  ParseResult result = ReadBody(out, body, [&](int size) {
    google::protobuf::io::ArrayInputStream input(body.data(), size);
    return out.MergeFromBoundedZeroCopyStream(&input, size);
  });
  if (result.ok && (scan.verdict != BodyScan::Verdict::Fits || scan.unknownFields)) out.DiscardUnknownFields();
  return result;
}

// The one pass over the bytes says whether there is anything to drop.
ParseResult Parse(Message& out, std::string_view body) { return ParseBody(out, body, ScanAll(out, body)); }

ParseResult Parse(Message& out, std::span<const uint8_t> body) { return Parse(out, Chars(body)); }

ParseResult Parse(Message& out, std::span<const uint8_t> body, const BodyScan& scan) {
  return ParseBody(out, Chars(body), scan);
}

std::string ToString(const Message& message) {
  std::unique_ptr<Message> keep;
  std::string out;
  google::protobuf::util::MessageToJsonString(Cleaned(message, keep), &out);
  return out;
}

std::string DebugDump(const Message& message) {
  std::unique_ptr<Message> copy(message.New());
  copy->CopyFrom(message);
  EveryMessage(*copy, [](Message& x) {
    const auto* d = x.GetDescriptor();
    const Reflection* r = x.GetReflection();
    for (int k = 0; k < d->field_count(); ++k) {
      const FieldDescriptor* f = d->field(k);
      if (f->cpp_type() != FieldDescriptor::CPPTYPE_STRING || f->is_repeated()) continue;
      if (f->name() != "password" && f->name() != "email" && f->name() != "uuid") continue;
      if (!r->GetString(x, f).empty()) r->SetString(&x, f, "***");
    }
  });
  return ToString(*copy);
}

std::string MemberName(const google::protobuf::EnumDescriptor* type, int value) {
  const auto* member = type ? type->FindValueByNumber(value) : nullptr;
  if (!member) return std::to_string(value);
  std::string out;
  bool wordStart = true;
  for (char c : member->name()) {
    if (c == '_') {
      wordStart = true;
      continue;
    }
    const auto u = static_cast<unsigned char>(c);
    out += static_cast<char>(wordStart ? std::toupper(u) : std::tolower(u));
    wordStart = false;
  }
  return out;
}

void RouteRuntimeLog() {
  // A function-local static: std::call_once would touch thread-local storage on every call.
  [[maybe_unused]] static const bool routed = [] {
    google::protobuf::SetLogHandler(&RuntimeLogLine);
    return true;
  }();
}

}  // namespace Tovu::Messages
