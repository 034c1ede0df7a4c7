#include "net/messages/contract.h"

#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/stubs/logging.h>
#include <google/protobuf/util/json_util.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <type_traits>

#include "platform/engine/log.h"

namespace Tovu::Messages {
namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Reflection;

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

bool IsFloat(const FieldDescriptor* f) {
  return f->cpp_type() == FieldDescriptor::CPPTYPE_FLOAT ||
         f->cpp_type() == FieldDescriptor::CPPTYPE_DOUBLE;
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

// Visits every present sub-message of `m`, `m` first; stops when `visit` returns true.
template <class M, class Visit>
bool AnyMessage(M& m, Visit&& visit) {
  if (visit(m)) return true;
  const auto* d = m.GetDescriptor();
  const Reflection* r = m.GetReflection();
  for (int k = 0; k < d->field_count(); ++k) {
    const FieldDescriptor* f = d->field(k);
    if (f->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) continue;
    if (f->is_repeated()) {
      for (int i = 0; i < r->FieldSize(m, f); ++i) {
        auto& sub = [&]() -> M& {
          if constexpr (std::is_const_v<M>) return r->GetRepeatedMessage(m, f, i);
          else return *r->MutableRepeatedMessage(&m, f, i);
        }();
        if (AnyMessage(sub, visit)) return true;
      }
    } else if (r->HasField(m, f)) {
      auto& sub = [&]() -> M& {
        if constexpr (std::is_const_v<M>) return r->GetMessage(m, f);
        else return *r->MutableMessage(&m, f);
      }();
      if (AnyMessage(sub, visit)) return true;
    }
  }
  return false;
}

// Whether `x` holds a singular -0.0 float; a mutable `x` has those fields cleared.
template <class M>
bool NegativeZeros(M& x) {
  const auto* d = x.GetDescriptor();
  const Reflection* r = x.GetReflection();
  bool found = false;
  for (int k = 0; k < d->field_count(); ++k) {
    const FieldDescriptor* f = d->field(k);
    if (f->is_repeated() || !IsFloat(f) || !r->HasField(x, f) || !AtDefault(x, f)) continue;
    found = true;
    if constexpr (std::is_const_v<M>) break;
    else r->ClearField(&x, f);
  }
  return found;
}

// The generated code writes and merges -0.0 and keeps unknown fields; both must go first.
bool NeedsCleaning(const Message& m) {
  return AnyMessage(m, [](const Message& x) {
    return NegativeZeros(x) || !x.GetReflection()->GetUnknownFields(x).empty();
  });
}

std::unique_ptr<Message> CleanCopy(const Message& m) {
  std::unique_ptr<Message> copy(m.New());
  copy->CopyFrom(m);
  copy->DiscardUnknownFields();
  AnyMessage(*copy, [](Message& x) {
    NegativeZeros(x);
    return false;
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

std::string Serialize(const Message& message) {
  RouteRuntimeLog();
  std::unique_ptr<Message> keep;
  const Message& m = Cleaned(message, keep);
  const size_t size = m.ByteSizeLong();
  if (size > static_cast<size_t>(INT_MAX))
    throw std::length_error(m.GetTypeName() + " is too large to write: " + std::to_string(size) +
                            " bytes");
  std::string out;
  m.SerializeToString(&out);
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

ParseResult MergeFromBody(Message& out, std::string_view body) {
  RouteRuntimeLog();
  ParseResult result;
  std::string notes;
  if (body.size() > static_cast<size_t>(INT_MAX)) {
    notes = "too large";
  } else {
    t_parseNotes = &notes;
    google::protobuf::io::ArrayInputStream input(body.data(), static_cast<int>(body.size()));
    result.ok = out.MergeFromBoundedZeroCopyStream(&input, static_cast<int>(body.size()));
    t_parseNotes = nullptr;
  }
  if (result.ok) {
    out.DiscardUnknownFields();
    return result;
  }
  result.error = "Parse failed for " + out.GetTypeName() + " (" + std::to_string(body.size()) +
                 " bytes)";
  if (!notes.empty()) result.error += ": " + notes;
  return result;
}

ParseResult Parse(Message& out, std::string_view body) {
  out.Clear();
  ParseResult result = MergeFromBody(out, body);
  if (!result.ok) out.Clear();
  return result;
}

ParseResult Parse(Message& out, std::span<const uint8_t> body) {
  return Parse(out, std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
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
  AnyMessage(*copy, [](Message& x) {
    const auto* d = x.GetDescriptor();
    const Reflection* r = x.GetReflection();
    for (int k = 0; k < d->field_count(); ++k) {
      const FieldDescriptor* f = d->field(k);
      if (f->cpp_type() != FieldDescriptor::CPPTYPE_STRING || f->is_repeated()) continue;
      if (f->name() != "password" && f->name() != "email" && f->name() != "uuid") continue;
      if (!r->GetString(x, f).empty()) r->SetString(&x, f, "***");
    }
    return false;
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
  static std::once_flag once;
  std::call_once(once, [] { google::protobuf::SetLogHandler(&RuntimeLogLine); });
}

}  // namespace Tovu::Messages
