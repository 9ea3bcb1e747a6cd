#include "tools/battle_anim/BattleAniEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/json/Json.h"

using platform::JsonData;
using namespace Vexor::BattleAniEditor;

namespace {

JsonData Parse(const std::string& text) {
  auto doc = platform::ParseJson(text);
  if (!doc) throw std::runtime_error("fixture does not parse: " + text);
  return std::move(doc).value();
}

EventPtr Read(const std::string& text) {
  JsonData doc = Parse(text);
  return BaseEvent::Deserialize(&doc);
}

// The event as its class; the caller keeps the event alive.
template <class E>
const E& As(const EventPtr& e) {
  const auto* typed = dynamic_cast<const E*>(e.get());
  if (typed == nullptr) throw std::runtime_error("event of another class");
  return *typed;
}

std::string Written(const BaseEvent& e) {
  return platform::ToJson(e.ToJsonData(), platform::JsonFloatForm::ShortestSingle);
}

TEST(EventReaderTest, ReaderDefaultsAreNotConstructorDefaults) {
  // The blur fields start at 1, 1, 0.5, 0.5 but read as 0 when missing.
  const EventPtr madeEvent = BaseEvent::NewEvent(102, 0);
  const auto& made = As<CameraEffectEvent>(madeEvent);
  EXPECT_EQ(made.blur_dis, 1);
  EXPECT_EQ(made.blur_strength, 1);
  EXPECT_EQ(made.blur_centreX, 0.5f);
  EXPECT_EQ(made.blur_centreY, 0.5f);
  EXPECT_EQ(made.bg_blurXS, 1);
  const EventPtr readEvent = Read(R"({"type":102})");
  const auto& read = As<CameraEffectEvent>(readEvent);
  EXPECT_EQ(read.blur_dis, 0);
  EXPECT_EQ(read.blur_strength, 0);
  EXPECT_EQ(read.blur_centreX, 0);
  EXPECT_EQ(read.blur_centreY, 0);
  EXPECT_EQ(read.duration, 1);
  EXPECT_EQ(read.color_a, 1);
  EXPECT_EQ(read.mecha_blurXS, 1);

  const EventPtr momentEvent = Read(R"({"type":202})");
  const auto& moment = As<MomentEvent>(momentEvent);
  EXPECT_EQ(moment.mType, 2);
  EXPECT_EQ(moment.shake_duration, 1);
  EXPECT_EQ(moment.shake_fd, 3);
  EXPECT_EQ(moment.shake_rate, 35);
  EXPECT_EQ(moment.shake_low, 2);
  EXPECT_EQ(moment.color_duration, 0.07f);
  EXPECT_EQ(moment.color_cIn, 0);
  EXPECT_EQ(moment.color_cOut, 0.4f);
  EXPECT_EQ(moment.color_type, 3);
  EXPECT_EQ(moment.color_b, 1);
  EXPECT_EQ(moment.color_a, 0.8666667f);

  const EventPtr effectEvent = Read(R"({"type":103})");
  const auto& effect = As<MechaEffectEvent>(effectEvent);
  EXPECT_EQ(effect.ghost_duration, 0.2f);
  EXPECT_EQ(effect.ghost_interval, 0.1f);
  EXPECT_TRUE(effect.ignoreOffset);
  const EventPtr transformEvent = Read(R"({"type":6,"scaleY":2})");
  const auto& transform = As<TransformEvent>(transformEvent);
  EXPECT_EQ(transform.scaleX, 1);
  EXPECT_EQ(transform.scaleY, 2);
}

TEST(EventReaderTest, TypeCodeChoosesTheClass) {
  struct Case {
    const char* json;
    int32_t type;
    float startTime;
    std::function<bool(const EventPtr&)> isClass;
  };
  auto is = [](auto* tag) {
    using E = std::remove_pointer_t<decltype(tag)>;
    return [](const EventPtr& e) { return dynamic_cast<const E*>(e.get()) != nullptr; };
  };
  const Case cases[] = {
      {R"({})", 0, 0, is((CameraAniEvent*)nullptr)},
      {R"(null)", 0, 0, is((CameraAniEvent*)nullptr)},
      {R"([1,2])", 0, 0, is((CameraAniEvent*)nullptr)},
      {R"({"type":5000,"clipName":"x"})", 5000, 0, is((CameraAniEvent*)nullptr)},
      {R"({"type":104,"startTime":2.5})", 104, 2.5f, is((CameraAniEvent*)nullptr)},
      {R"({"type":1})", 1, 0, is((CameraAniEvent*)nullptr)},
      {R"({"startTime":0.07,"type":9})", 9, 0.07f, is((CameraTargetAniEvent*)nullptr)},
      {R"({"type":2})", 2, 0, is((MechaAniEvent*)nullptr)},
      {R"({"type":5})", 5, 0, is((EnableEvent*)nullptr)},
      {R"({"type":201})", 201, 0, is((DialogEvent*)nullptr)},
      {R"({"type":888})", 888, 0, is((AddComEvent*)nullptr)},
      {R"({"type":999,"extraType":3})", 999, 0, is((OtherEvent*)nullptr)},
  };
  for (const auto& c : cases) {
    EventPtr e = Read(c.json);
    EXPECT_TRUE(c.isClass(e)) << c.json;
    EXPECT_EQ(e->type, c.type) << c.json;
    EXPECT_EQ(e->startTime, c.startTime) << c.json;
    EXPECT_EQ(e->extraType, 1) << c.json;  // never read
  }
  EXPECT_EQ(As<CameraAniEvent>(Read(R"({"type":5000,"clipName":"x"})")).clipName, "x");
  EXPECT_EQ(As<CameraAniEvent>(Read("null")).clipName, "");
}

TEST(EventReaderTest, ValuesOfTheWrongFormReadAsZero) {
  struct Case {
    const char* json;  // a MechaAniEvent (2) or a DialogEvent (201)
    std::function<bool(const EventPtr&)> holds;
  };
  auto mecha = [](auto check) { return [check](const EventPtr& e) { return check(As<MechaAniEvent>(e)); }; };
  auto dialog = [](auto check) { return [check](const EventPtr& e) { return check(As<DialogEvent>(e)); }; };
  const Case cases[] = {
      {R"({"type":2,"mechaType":1.5})", mecha([](auto& e) { return e.mechaType == 0; })},
      {R"({"type":2,"mechaType":"2"})", mecha([](auto& e) { return e.mechaType == 0; })},
      {R"({"type":2,"mechaType":true})", mecha([](auto& e) { return e.mechaType == 0; })},
      {R"({"type":2,"mechaType":null})", mecha([](auto& e) { return e.mechaType == 1; })},
      {R"({"type":2,"mechaType":3})", mecha([](auto& e) { return e.mechaType == 3; })},
      {R"({"type":2,"isMove":true})", mecha([](auto& e) { return e.isMove; })},
      {R"({"type":2,"isMove":1})", mecha([](auto& e) { return !e.isMove; })},
      {R"({"type":2,"isMove":"true"})", mecha([](auto& e) { return !e.isMove; })},
      {R"({"type":2,"playTime":"0.5"})", mecha([](auto& e) { return e.playTime == 0; })},
      {R"({"type":2,"playTime":3})", mecha([](auto& e) { return e.playTime == 3; })},
      {R"({"type":2,"playTime":0.8666667})", mecha([](auto& e) { return e.playTime == 0.8666667f; })},
      {R"({"type":2,"clipName":5})", mecha([](auto& e) { return e.clipName == "5"; })},
      {R"({"type":2,"clipName":null})", mecha([](auto& e) { return e.clipName.empty(); })},
      {R"({"type":2,"curePosX":null})", mecha([](auto& e) { return e.curePosX == nullptr; })},
      {R"({"type":2,"curePosX":{"keyframes":5}})", mecha([](auto& e) { return e.curePosX == nullptr; })},
      {R"({"type":2,"curePosX":{}})", mecha([](auto& e) { return e.curePosX && e.curePosX->keyframes.empty(); })},
      {R"({"type":2,"curePosX":{"keyframes":[null,{"time":1}]}})",
       mecha([](auto& e) { return e.curePosX && e.curePosX->keyframes.size() == 1; })},
      {R"({"type":201,"arg":"3"})", dialog([](auto& e) { return e.arg == 0; })},
      {R"({"type":201,"arg":2147483648})", dialog([](auto& e) { return e.arg == 0; })},
      {R"({"type":201,"pilotLH":[1]})", dialog([](auto& e) { return e.pilotLH == "JsonData (array)"; })},
      {R"({"type":1.5})", [](const EventPtr& e) { return e->type == 0; }},
      {R"({"type":"202"})", [](const EventPtr& e) { return e->type == 0; }},
  };
  for (const auto& c : cases) EXPECT_TRUE(c.holds(Read(c.json))) << c.json;
}

// ---- Every kind written, read back and compared.

// An event of the code with every own field away from its defaults, so a
// field the writer, reader, copy or comparison skipped shows.
template <class E>
EventPtr NonDefault(int32_t code) {
  EventPtr e = BaseEvent::NewEvent(code, 1.25f);
  auto& typed = dynamic_cast<E&>(*e);
  int n = 0;
  for (const auto& f : E::List()) {
    ++n;
    std::visit(
        [&](const auto& v) {
          using T = std::remove_cvref_t<decltype(typed.*v.member)>;
          if constexpr (std::is_same_v<T, bool>) {
            typed.*v.member = !v.constructed;
          } else if constexpr (std::is_same_v<T, int32_t>) {
            typed.*v.member = 10 + n;
          } else if constexpr (std::is_same_v<T, float>) {
            typed.*v.member = 0.07f * static_cast<float>(n);
          } else if constexpr (std::is_same_v<T, std::string>) {
            typed.*v.member = "值\"" + std::to_string(n);
          } else {
            auto curve = std::make_shared<BAEvent_AniCure>();
            curve->keyframes = {{-1, 1, 0, 0, 3}, {0.5f, 0.25f, 1, 0.8666667f, 0}};
            typed.*v.member = curve;
          }
        },
        f.member);
  }
  return e;
}

TEST(EventRoundTripTest, EveryKindSurvivesWritingReadingAndCopying) {
  const std::vector<std::pair<int32_t, EventPtr>> events = {
      {1, NonDefault<CameraAniEvent>(1)},        {2, NonDefault<MechaAniEvent>(2)},
      {3, NonDefault<MechaZWChange>(3)},         {4, NonDefault<MechaWYChange>(4)},
      {5, NonDefault<EnableEvent>(5)},           {6, NonDefault<TransformEvent>(6)},
      {7, NonDefault<ChangeBattleAreaEvent>(7)}, {8, NonDefault<FollowNodeEvent>(8)},
      {9, NonDefault<CameraTargetAniEvent>(9)},  {101, NonDefault<PlayEffectEvent>(101)},
      {102, NonDefault<CameraEffectEvent>(102)}, {103, NonDefault<MechaEffectEvent>(103)},
      {201, NonDefault<DialogEvent>(201)},       {202, NonDefault<MomentEvent>(202)},
      {777, NonDefault<AudioEvent>(777)},        {888, NonDefault<AddComEvent>(888)},
      {999, NonDefault<OtherEvent>(999)},        {0, NonDefault<CameraAniEvent>(0)},
  };
  for (const auto& [code, e] : events) {
    SCOPED_TRACE(code);
    const std::string text = Written(*e);
    EventPtr back = Read(text);
    EXPECT_TRUE(back->IsSame(e.get()));
    EXPECT_TRUE(e->IsSame(back.get()));
    EXPECT_EQ(Written(*back), text);
    if (code != 888) {
      EXPECT_FALSE(BaseEvent::NewEvent(code, 1.25f)->IsSame(e.get()));
    }

    EventPtr copy = back->Clone();
    EXPECT_NE(copy, back);
    const BaseEvent& copied = *copy;
    const BaseEvent& read = *back;
    EXPECT_EQ(typeid(copied), typeid(read));
    EXPECT_TRUE(copy->IsSame(back.get()));
    EXPECT_EQ(Written(*copy), text);
  }

  // Curves come back as separate objects, tangentMode included, and a copy
  // owns curves of its own.
  const auto& source = As<MechaAniEvent>(events[1].second);
  EventPtr back = Read(Written(source));
  EventPtr copy = back->Clone();
  const auto& a = As<MechaAniEvent>(back);
  const auto& b = As<MechaAniEvent>(copy);
  for (auto curve : {&MechaAniFields::curePosX, &MechaAniFields::curePosY, &MechaAniFields::curePosZ}) {
    ASSERT_TRUE(a.*curve && b.*curve);
    EXPECT_NE((a.*curve).get(), (b.*curve).get());
    EXPECT_EQ((b.*curve)->keyframes[0].tangentMode, 3);
  }
  (a.curePosX)->keyframes[0].value = 42;
  EXPECT_EQ(b.curePosX->keyframes[0].value, 0);
  EXPECT_FALSE(copy->IsSame(back.get()));
}

TEST(EventRoundTripTest, WrittenFormOfAnEvent) {
  auto e = BaseEvent::NewEvent(2, 0.07f);
  e->extraType = 3;
  EXPECT_EQ(Written(*e),
            R"({"type":2,"extraType":3,"startTime":0.07,"clipName":"","mechaType":1,"isMulTarget":false,)"
            R"("isPlayByTime":false,"playTime":0.0,"isMove":false,"moveTime":0.0,"isOpposeMove":false,)"
            R"("isMoveLocal":false,"posFromX":0.0,"posFromY":0.0,"posFromZ":0.0,"posToX":0.0,"posToY":0.0,)"
            R"("posToZ":0.0,"curePosX":null,"curePosY":null,"curePosZ":null})");
  // The mark is the player's: a copy and a read event are authored again.
  EXPECT_EQ(e->Clone()->extraType, 1);
  EXPECT_EQ(Read(Written(*e))->extraType, 1);
  EXPECT_FALSE(e->Clone()->IsSame(e.get()));
  EXPECT_EQ(Written(*BaseEvent::NewEvent(888, 2)), R"({"type":888,"extraType":1,"startTime":2.0})");

  // The moment's defaults are written in their shortest form and read back
  // to the same floats.
  const EventPtr moment = BaseEvent::NewEvent(202, 0);
  const std::string text = Written(*moment);
  EXPECT_NE(text.find(R"("color_duration":0.07,"color_cIn":0.0,"color_cOut":0.4,"color_type":3,)"), std::string::npos)
      << text;
  EXPECT_NE(text.find(R"("color_a":0.8666667,"arg":"")"), std::string::npos) << text;
  const EventPtr back = Read(text);
  EXPECT_EQ(As<MomentEvent>(back).color_a, 0.8666667f);
  EXPECT_EQ(As<MomentEvent>(back).color_duration, 0.07f);
}

TEST(EventCompareTest, BaseFieldsThenClassThenOwnFields) {
  EventPtr a = BaseEvent::NewEvent(1, 0.5f);
  EventPtr sameValues = BaseEvent::NewEvent(1, 0.5f);
  EXPECT_TRUE(a->IsSame(sameValues.get()));
  EXPECT_FALSE(a->IsSame(nullptr));
  EXPECT_FALSE(a->IsSame(BaseEvent::NewEvent(1, 0.50001f).get()));
  EXPECT_FALSE(a->IsSame(BaseEvent::NewEvent(5000, 0.5f).get()));

  // Same code and values, another class: not the same.
  EventPtr target = BaseEvent::NewEvent(9, 0.5f);
  target->type = 1;
  EXPECT_FALSE(a->IsSame(target.get()));
  EXPECT_FALSE(target->IsSame(a.get()));

  dynamic_cast<CameraAniEvent&>(*sameValues).clipName = "atk";
  EXPECT_FALSE(a->IsSame(sameValues.get()));

  // Kinds without own fields compare only the base fields.
  HurtMomentEvent h1, h2;
  h2.startTime = 0;
  EXPECT_TRUE(h1.IsSame(&h2));
  EXPECT_TRUE(BaseEvent::NewEvent(888, 1)->IsSame(BaseEvent::NewEvent(888, 1).get()));
  PlayParticleEvent p1, p2;
  p1.isForward = true;
  EXPECT_TRUE(p1.IsSame(&p2));
}

TEST(EventCopyTest, PreviewKindsKeepTheirClassAndMarks) {
  PlayArmorEvent armor;
  armor.type = 0;
  armor.extraType = Value(BattleAniEventExtraType::Armor);
  armor.isOpen = true;
  armor.startTime = 3;
  EventPtr copy = armor.Clone();
  const auto& typed = As<PlayArmorEvent>(copy);
  EXPECT_TRUE(typed.isOpen);
  EXPECT_EQ(typed.extraType, 4);
  EXPECT_EQ(typed.type, 0);
  EXPECT_EQ(typed.startTime, 3);
  EXPECT_EQ(As<PlayGhostShadowEvent>(PlayGhostShadowEvent().Clone()).extraType, 1);
  EXPECT_EQ(armor.GetMark(), "3");
  EXPECT_EQ(armor.Name(), "");
  EXPECT_EQ(HurtMomentEvent().Clone()->GetMark(), "受击时刻");
}

TEST(EventLabelTest, LabelsAndTheirEdges) {
  struct Case {
    const char* json;
    const char* mark;
    const char* name;
  };
  const Case cases[] = {
      {R"({"type":1,"clipName":"cam_1"})", "cam_1", "cam_1"},
      {R"({"type":2})", "", ""},
      {R"({"type":3,"zwType":0})", "空", "空"},
      {R"({"type":3,"zwType":2})", "地", "地"},
      {R"({"type":3,"zwType":3})", "海", "海"},
      {R"({"type":4,"mechaType":-3})", "-3", "-3"},
      {R"({"type":5,"enable":false,"nodeName":"n"})", "n【隐藏】", "n"},
      {R"({"type":5,"enable":true,"nodeName":"n"})", "n【显示】", "n"},
      {R"({"type":6,"nodeType":4})", "UI相机", "UI相机"},
      {R"({"type":6,"nodeType":6})", "Root", "Root"},
      {R"({"type":6,"nodeType":7})", "", ""},
      {R"({"type":7,"areaType":2})", "受击区域", "受击区域"},
      {R"({"type":7,"areaType":0})", "", ""},
      {R"({"type":8,"eType":2})", "放开", "放开"},
      {R"({"type":8,"eType":3})", "抓举跟随", "抓举跟随"},
      {R"({"type":9,"clipName":"t"})", "t", "t"},
      {R"({"type":101,"effectName":"a/b/c"})", "c", "c"},
      {R"({"type":101,"effectName":"plain"})", "plain", "plain"},
      {R"({"type":101,"effectName":"dir/"})", "", ""},
      {R"({"type":102,"eType":3})", "模糊", "模糊"},
      {R"({"type":102,"eType":7})", "震动", "震动"},
      {R"({"type":103,"eType":2})", "残影", "残影"},
      {R"({"type":103,"eType":3})", "变色", "变色"},
      {R"({"type":201,"sjType":4})", "援助", "援助"},
      {R"({"type":201,"sjType":5})", "", ""},
      {R"({"type":202,"mType":1})", "受击时刻", "受击时刻"},
      {R"({"type":202,"mType":0})", "无", "无"},
      {R"({"type":777})", "音效", "音效"},
      {R"({"type":888})", "", ""},
      {R"({"type":999,"oType":4})", "援防", "援防"},
      {R"({"type":999,"oType":0})", "", ""},
  };
  for (const auto& c : cases) {
    EventPtr e = Read(c.json);
    EXPECT_EQ(e->GetMark(), c.mark) << c.json;
    EXPECT_EQ(e->Name(), c.name) << c.json;
  }
}

// ---- Curves.

TEST(CurveTest, SameIsOneWay) {
  const BAEvent_KeyFrame k1{0, 1, 0, 0, 0}, k2{0, 1, 1, 1, 0};
  BAEvent_AniCure twiceK1, k1k2;
  twiceK1.keyframes = {k1, k1};
  k1k2.keyframes = {k1, k2};
  EXPECT_TRUE(BAEvent_AniCure::IsSame(&twiceK1, &k1k2));
  EXPECT_FALSE(BAEvent_AniCure::IsSame(&k1k2, &twiceK1));
  EXPECT_TRUE(BAEvent_AniCure::IsSame(nullptr, nullptr));
  EXPECT_FALSE(BAEvent_AniCure::IsSame(&k1k2, nullptr));
  EXPECT_FALSE(BAEvent_AniCure::IsSame(nullptr, &k1k2));
  BAEvent_AniCure one;
  one.keyframes = {k1};
  EXPECT_FALSE(BAEvent_AniCure::IsSame(&one, &twiceK1));  // a partner for each, but not as many
  BAEvent_KeyFrame mode = k1;
  mode.tangentMode = 3;
  EXPECT_FALSE(mode.IsSame(k1));
}

TEST(CurveTest, EngineCurvesAndTheStraightLine) {
  auto isLine = [](const platform::AnimationCurve& c) {
    return c.keys() == std::vector<platform::Keyframe>{{0, 0, -1, 1}, {1, 1, 1, -1}} && c.Evaluate(0.3f) == 0.3f;
  };
  EXPECT_TRUE(isLine(BAEvent_AniCure::GetCure(nullptr)));
  BAEvent_AniCure single;
  single.keyframes = {{0, 0, 0.5f, 2, 0}};
  EXPECT_TRUE(isLine(BAEvent_AniCure::GetCure(&single)));

  BAEvent_AniCure moved;
  moved.keyframes = {{0, 0, 1, 1, 3}, {0, 0, 0, 0, 1}};  // flat tangents, the later key first
  platform::AnimationCurve c = BAEvent_AniCure::GetCure(&moved);
  ASSERT_EQ(c.length(), 2);
  EXPECT_EQ(c.keys()[0], platform::Keyframe(0, 0, 0, 0));
  EXPECT_EQ(c.keys()[1], platform::Keyframe(1, 1, 0, 0));
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.5f);

  auto back = BAEvent_AniCure::New(c);
  ASSERT_EQ(back->keyframes.size(), 2u);
  EXPECT_EQ(back->keyframes[0].tangentMode, 0);
  EXPECT_EQ(back->keyframes[1].value, 1);
  EXPECT_EQ(back->keyframes[1].time, 1);
}

}  // namespace
