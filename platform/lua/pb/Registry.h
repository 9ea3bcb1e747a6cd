#pragma once
// The message types one Lua state has loaded: every file of the descriptor
// sets given so far, one descriptor pool built from them and the factory of
// dynamic messages over that pool.

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::lua::pb {

class Registry {
 public:
  Registry();
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // Adds the files of a serialized FileDescriptorSet to those loaded before.
  // On failure returns why, and the types loaded before stay as they were.
  std::optional<std::string> Load(std::string_view bytes);
  void Clear();

  // By full name ("pkg.Msg", a leading dot allowed); nullptr when unknown.
  const google::protobuf::Descriptor* FindMessage(std::string_view name) const;
  std::unique_ptr<google::protobuf::Message> New(const google::protobuf::Descriptor* type);

 private:
  using FileMap = std::map<std::string, google::protobuf::FileDescriptorProto, std::less<>>;
  // Builds a pool of all of `files`, each after its imports; may add imports
  // found in the generated pool (the well-known types) to `files`.
  static std::optional<std::string> Build(FileMap& files, google::protobuf::DescriptorPool& pool);

  FileMap files_;
  // The pool is rebuilt whole on every load (pools only grow, and a failed
  // load must leave nothing behind), so nothing keeps descriptors between
  // calls. The factory refers to the pool and goes first.
  std::unique_ptr<google::protobuf::DescriptorPool> pool_;
  std::unique_ptr<google::protobuf::DynamicMessageFactory> factory_;
};

}  // namespace platform::lua::pb
