#pragma once
// The message types one Lua state has loaded: every file of the descriptor
// sets given so far, one descriptor pool built from them and the factory of
// dynamic messages over that pool.

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace platform::lua::pb {

class Registry {
 public:
  Registry();
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // Adds the files of a serialized FileDescriptorSet to those loaded before.
  // On failure the error says why, and the types loaded before stay as they were.
  Status Load(std::string_view bytes);
  void Clear();

  // By full name ("pkg.Msg", a leading dot allowed); nullptr when unknown.
  [[nodiscard]] const google::protobuf::Descriptor* FindMessage(std::string_view name) const;
  [[nodiscard]] std::unique_ptr<google::protobuf::Message> New(const google::protobuf::Descriptor* type);

  // The message of type `typeName` in `bytes`, its required fields present;
  // otherwise an error: an unknown type, input over 2 GiB, bytes that are not
  // that message, or the required fields that are missing.
  Result<std::unique_ptr<google::protobuf::Message>> Decode(std::string_view typeName, std::string_view bytes);

 private:
  using FileMap = std::map<std::string, google::protobuf::FileDescriptorProto, std::less<>>;
  // Builds a pool of all of `files`, each after its imports; may add imports
  // found in the generated pool (the well-known types) to `files`.
  static Status Build(FileMap& files, google::protobuf::DescriptorPool& pool);

  FileMap files_;
  // The pool is rebuilt whole on every load (pools only grow, and a failed
  // load must leave nothing behind), so nothing keeps descriptors between
  // calls. The factory refers to the pool and goes first.
  std::unique_ptr<google::protobuf::DescriptorPool> pool_;
  std::unique_ptr<google::protobuf::DynamicMessageFactory> factory_;
};

}  // namespace platform::lua::pb
