#include "boot/LanguageContrl.h"

// The start and update texts must show before Lua runs, so they are built in.
// No-break spaces are written as escapes: they are part of the texts and easy
// to lose when the file is edited.
const std::array<LanguageContrl::BuiltInRow, 30>& LanguageContrl::BuiltInTable() {
  // clang-format off
  static const std::array<BuiltInRow, 30> rows = {{
    {"获取服务器配置...", "獲取伺服器配置...", "Loading server list", "서버 환경 설정을 확인하는 중...", "サーバ設定を読み込んでいます…"},  // 1
    {"正在检查内容", "正在檢查內容", "Checking\u00A0version", "파일 확인 중", "内容を確認しています"},  // 2
    {"进入游戏", "進入遊戲", "Entering game", "게임 진입", "ゲーム開始"},  // 3
    {"加载游戏资源（不耗流量）", "載入遊戲資源（不耗流量）", "Loading resources（No\u00A0consumption of traffic）", "게임 리소스를 불러오는 중... (데이터 소모 없음)", "データを読み込んでいます（データ量は消費しません）"},  // 4
    {"进入游戏中，请等待...", "進入遊戲中，請等待...", "Entering\u00A0game,\u00A0please\u00A0wait...", "게임 진입하는 중... 잠시만 기다려 주세요.", "ローディングしています、しばらくお待ちください…"},  // 5
    {"正在下载", "正在下載", "Downloading", "데이터 다운로드 중...", "ダウンロードしています"},  // 6
    {"初始化客户端...", "初始化...", "Initializing...", "클라이언트 초기화하는 중...", "クライアントを初期化..."},  // 7
    {"正在退出游戏!", "正在退出游戏!", "Exiting\u00A0game", "게임을 종료하는 중...", "ゲームを終了しています！"},  // 8
    {"开始更新", "開始更新", "Start\u00A0updating", "업데이트 시작", "更新開始"},  // 9
    {"已取消更新!", "已取消更新!", "Update\u00A0cancelled", "업데이트가 중단되었습니다.", "更新をキャンセルしました！"},  // 10
    {"更新完成", "更新完成", "Update\u00A0completed", "업데이트가 완료되었습니다.", "更新完了"},  // 11
    {"网络异常是否重试？", "網路異常是否重試？", "Connection failed. Try again?", "네트워크가 불안정합니다. 다시 시도하시겠습니까?", "ネットワーク異常、再試行しますか？"},  // 12
    {"加载失败是否重试？", "載入失敗是否重試？", "Failed to load. Try again?", "로드하지 못 했습니다. 다시 시도하시겠습니까?", "ローディング失敗、もう一度試しますか？"},  // 13
    {"正在下载资源包", "正在下載資源包", "Downloading\u00A0resource\u00A0pack", "리소스 파일 다운로드 중", "パッケージをダウンロードしています"},  // 14
    {"正在解压资源包", "正在解壓资源包", "Opening resource\u00A0pack", "압축 해제 중", "パッケージを解凍しています"},  // 15
    {"提  示", "提  示", "Tips", "알 림", "TIPS"},  // 16
    {"发现新版本,请立即更新", "發現新版本,請立即更新", "New\u00A0version\u00A0found. Please\u00A0update\u00A0now", "최신 버전으로 업데이트하여 주세요.", "新しいバージョンが見つかりました、更新してください。"},  // 17
    {"资源大小 :", "資源大小 :", "Patch size:", "리소스 크기: ", "リソースのサイズ:"},  // 18
    {"建议在WiFi环境下载更新", "建議在WiFi環境下載更新", "It\u00A0is\u00A0recommended\u00A0to\u00A0download\u00A0the\u00A0update\u00A0with WIFI.", "Wi-Fi가 연결된 상태에서 업데이트를 진행하시길 추천드립니다.", "WiFi環境での更新をお勧めします。"},  // 19
    {"本次更新为强制更新，需要下载最新安装包", "本次更新為強制更新，需要下載最新安裝程式", "This\u00A0update\u00A0is\u00A0mandatory.\u00A0Please download the latest game", "최신 패키지를 다운로드 받지 않으면 게임을 플레이하실 수 없습니다", "今回のバージョンアップは最新のパッケージをダウンロードする必要があります。"},  // 20
    {"确  定", "確  定", "OK", "확 인", "確  定"},  // 21
    {"取  消", "取  消", "Cancel", "취 소", "キャンセル"},  // 22
    {"服务器", "伺服器", "Server", "서버", "サーバー"},  // 23
    {"[u]点击更换[/u]", "[u]點選後更換[/u]", "[u]Change server[/u]", "[u]클릭하여 변경[/u]", "[u]タップして交換[/u]"},  // 24
    {"点击屏幕任意位置可进入游戏", "點選螢幕任意位置可進入遊戲", "Click anywhere to enter the game.", "화면을 클릭하여 게임 진입하세요", "画面の任意の位置をタップしてゲームに入ることができます。"},  // 25
    {"最多输入50个中文", "最多輸入50個中文", "Maximum 50\u00A0characters", "50글자만 입력할 수 있습니다.", "最大50字入力可能"},  // 26
    {"加载公共资源", "載入遊戲資源", "Loading", "리소스 로딩 중...", "共通リソースをローディングしています。"},  // 27
    {"加载游戏场景", "遊戲場景載入中", "Loading", "게임 로딩 중...", "ローディング中。"},  // 28
    {"正在初始化...", "正在初始化...", "Initializing", "초기화 중...", "初期化中…"},  // 29
    {"登陆请求超时", "登入請求超時", "Login timeout", "요청 시간이 초과하였습니다", "ログインタイムアウト"},  // 30
  }};
  // clang-format on
  return rows;
}
