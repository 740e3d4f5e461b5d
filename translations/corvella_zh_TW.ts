<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>AddressLine</name>
    <message>
        <source>Address</source>
        <translation>網址</translation>
    </message>
    <message>
        <source>%1 – %2</source>
        <comment>window caption: the page&apos;s title, the host</comment>
        <translation>%1 – %2</translation>
    </message>
    <message>
        <source>Secure</source>
        <translation>安全</translation>
    </message>
    <message>
        <source>Not secure</source>
        <translation>不安全</translation>
    </message>
</context>
<context>
    <name>BrowserPage</name>
    <message>
        <source>This page stopped working</source>
        <translation>此頁面已停止運作</translation>
    </message>
    <message numerus="yes">
        <source>The process that shows the page ended abnormally %n times in a row, so it is not loaded again by itself.</source>
        <translation>
            <numerusform>顯示此頁面的程序連續 %n 次異常結束，因此不再自動重新載入。</numerusform>
        </translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>重試</translation>
    </message>
    <message>
        <source>This page could not be loaded</source>
        <translation>無法載入此頁面</translation>
    </message>
    <message>
        <source>It is tried again by itself as soon as it can be reached.</source>
        <translation>一旦可以連線，將自動重新載入。</translation>
    </message>
    <message>
        <source>The site&apos;s certificate is for another host name.</source>
        <translation>該網站的憑證是為另一個主機名稱簽發的。</translation>
    </message>
    <message>
        <source>The site&apos;s certificate has expired or is not valid yet.</source>
        <translation>該網站的憑證已過期或尚未生效。</translation>
    </message>
    <message>
        <source>The site&apos;s certificate is not valid.</source>
        <translation>該網站的憑證無效。</translation>
    </message>
    <message>
        <source>The site&apos;s certificate was issued by an authority this program does not trust.</source>
        <translation>該網站的憑證由本程式不信任的頒發機構簽發。</translation>
    </message>
    <message>
        <source>The site&apos;s certificate has been revoked.</source>
        <translation>該網站的憑證已被撤銷。</translation>
    </message>
    <message>
        <source>Host: %1. Certificate fingerprint (SHA-256): %2.</source>
        <translation>主機：%1。憑證指紋（SHA-256）：%2。</translation>
    </message>
    <message>
        <source>If it is your organisation&apos;s own, an administrator can compare the fingerprint and trust the certificate for this program with &quot;corvella-ini trust&quot;.</source>
        <translation>如果這是貴單位自己的憑證，管理員可以核對指紋，並用「corvella-ini trust」讓本程式信任該憑證。</translation>
    </message>
    <message>
        <source>This site&apos;s certificate was refused</source>
        <translation>該網站的憑證已被拒絕</translation>
    </message>
    <message>
        <source>Nothing was sent to the site.</source>
        <translation>沒有向該網站傳送任何內容。</translation>
    </message>
    <message>
        <source>Opened in your web browser: %1</source>
        <translation>已在網頁瀏覽器中開啟：%1</translation>
    </message>
    <message>
        <source>Opened in your web browser a moment ago; not again so soon: %1</source>
        <translation>剛剛已在網頁瀏覽器中開啟，不會這麼快再次開啟：%1</translation>
    </message>
    <message>
        <source>Not shown: your organisation does not let this window show %1</source>
        <translation>未顯示：您的組織不允許此視窗顯示 %1</translation>
    </message>
</context>
<context>
    <name>ClientCertificates</name>
    <message>
        <source>Client certificate</source>
        <translation>用戶端憑證</translation>
    </message>
    <message>
        <source>The password is not right. The password of the client certificate %1:</source>
        <translation>密碼不正確。請輸入用戶端憑證 %1 的密碼：</translation>
    </message>
    <message>
        <source>The password of the client certificate %1, for this run:</source>
        <translation>用戶端憑證 %1 的密碼（僅用於本次執行）：</translation>
    </message>
    <message>
        <source>%1 (issued by %2, valid until %3)</source>
        <translation>%1（由 %2 頒發，有效期至 %3）</translation>
    </message>
    <message>
        <source>%1 asks for a certificate to identify you. Which one?</source>
        <translation>%1 要求以憑證確認您的身分。使用哪一個？</translation>
    </message>
    <message>
        <source>%1 asks for a certificate to identify you. Send %2 (issued by %3)?</source>
        <translation>%1 要求以憑證識別您的身分。傳送 %2（簽發者 %3）嗎？</translation>
    </message>
    <message>
        <source>&amp;Send</source>
        <translation>傳送(&amp;S)</translation>
    </message>
</context>
<context>
    <name>DesktopNotifications</name>
    <message>
        <source>Open</source>
        <translation>開啟</translation>
    </message>
</context>
<context>
    <name>DownloadItem</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Open</source>
        <comment>a downloaded file</comment>
        <translation>開啟</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>在資料夾中顯示</translation>
    </message>
    <message>
        <source>&amp;Retry</source>
        <translation>重試(&amp;R)</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <comment>bytes received of the download&apos;s size</comment>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>Done, %1</source>
        <translation>已完成，%1</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>失敗：%1</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>已取消</translation>
    </message>
</context>
<context>
    <name>Downloads</name>
    <message>
        <source>Save File</source>
        <translation>儲存檔案</translation>
    </message>
    <message>
        <source>the server ended it early</source>
        <translation>伺服器提前結束了下載</translation>
    </message>
    <message>
        <source>no data for %1 s</source>
        <translation>%1 秒內未收到資料</translation>
    </message>
    <message>
        <source>Your organisation does not let this application download files.</source>
        <translation>您的組織不允許此應用程式下載檔案。</translation>
    </message>
</context>
<context>
    <name>DownloadsWindow</name>
    <message>
        <source>Downloads</source>
        <translation>下載</translation>
    </message>
</context>
<context>
    <name>FindBar</name>
    <message>
        <source>Find in page</source>
        <translation>在頁面中尋找</translation>
    </message>
    <message>
        <source>Text to find</source>
        <translation>要尋找的文字</translation>
    </message>
    <message>
        <source>Matches</source>
        <translation>相符項目</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>第 %1 項，共 %2 項</translation>
    </message>
    <message>
        <source>Previous match</source>
        <translation>上一個相符項目</translation>
    </message>
    <message>
        <source>Next match</source>
        <translation>下一個相符項目</translation>
    </message>
    <message>
        <source>Close the find bar</source>
        <translation>關閉尋找列</translation>
    </message>
    <message>
        <source>No match</source>
        <translation>找不到相符項目</translation>
    </message>
</context>
<context>
    <name>FullScreenWindow</name>
    <message>
        <source>Press Esc to leave full screen</source>
        <translation>按 Esc 離開全螢幕</translation>
    </message>
</context>
<context>
    <name>LinkHandlers</name>
    <message>
        <source>Let %1 open %2: links?</source>
        <translation>允許 %1 開啟 %2: 連結嗎？</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>連結</translation>
    </message>
    <message>
        <source>%1 asks for it: the %2: links of other programs would open its page here.</source>
        <translation>%1 請求此權限：其他程式中的 %2: 連結將在此處開啟它的頁面。</translation>
    </message>
    <message>
        <source>&amp;Make it the desktop&apos;s program for %1: links</source>
        <translation>設為桌面開啟 %1: 連結的預設程式(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>是(&amp;Y)</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>否(&amp;N)</translation>
    </message>
</context>
<context>
    <name>LoadRetry</name>
    <message>
        <source>The server&apos;s name could not be found.</source>
        <translation>找不到伺服器的名稱。</translation>
    </message>
    <message>
        <source>The server refused the connection.</source>
        <translation>伺服器拒絕了連線。</translation>
    </message>
    <message>
        <source>The connection to the server was cut off.</source>
        <translation>與伺服器的連線已中斷。</translation>
    </message>
    <message>
        <source>This computer is not connected to the network.</source>
        <translation>此電腦未連線到網路。</translation>
    </message>
    <message>
        <source>The server took too long to answer.</source>
        <translation>伺服器回應時間過長。</translation>
    </message>
    <message>
        <source>The page could not be loaded.</source>
        <translation>無法載入該頁面。</translation>
    </message>
    <message>
        <source>The proxy could not be reached.</source>
        <translation>無法連線到代理伺服器。</translation>
    </message>
    <message>
        <source>The proxy %1 could not be reached.</source>
        <translation>無法連線到代理伺服器 %1。</translation>
    </message>
</context>
<context>
    <name>LoginDialog</name>
    <message>
        <source>Sign in</source>
        <translation>登入</translation>
    </message>
    <message>
        <source>The proxy %1 asks for a user name and password.</source>
        <translation>代理伺服器 %1 要求輸入使用者名稱和密碼。</translation>
    </message>
    <message>
        <source>%1 asks for a user name and password.</source>
        <translation>%1 要求輸入使用者名稱和密碼。</translation>
    </message>
    <message>
        <source>Realm:</source>
        <translation>領域：</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>使用者名稱：</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>密碼：</translation>
    </message>
</context>
<context>
    <name>OtherSchemes</name>
    <message>
        <source>Open with the desktop</source>
        <translation>用桌面的應用程式開啟</translation>
    </message>
    <message>
        <source>Open this %1: address with the desktop&apos;s application?

%2 asks to open %3</source>
        <translation>用桌面的應用程式開啟這個 %1: 位址嗎？

%2 要求開啟 %3</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>開啟(&amp;O)</translation>
    </message>
</context>
<context>
    <name>PageMenu</name>
    <message>
        <source>No suggestions</source>
        <translation>沒有建議</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>剪下</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>複製</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>貼上</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>全選</translation>
    </message>
    <message>
        <source>Open link in browser</source>
        <translation>在瀏覽器中開啟連結</translation>
    </message>
    <message>
        <source>Copy link address</source>
        <translation>複製連結網址</translation>
    </message>
    <message>
        <source>Save image...</source>
        <translation>儲存圖片...</translation>
    </message>
    <message>
        <source>Copy image</source>
        <translation>複製圖片</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>上一頁</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>下一頁</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>重新載入</translation>
    </message>
    <message>
        <source>Print...</source>
        <translation>列印...</translation>
    </message>
    <message>
        <source>View page source</source>
        <translation>檢視網頁原始碼</translation>
    </message>
    <message>
        <source>Inspect</source>
        <translation>檢查</translation>
    </message>
    <message>
        <source>Inspect: %1</source>
        <translation>檢查：%1</translation>
    </message>
</context>
<context>
    <name>PagePrinter</name>
    <message>
        <source>Print</source>
        <translation>列印</translation>
    </message>
    <message>
        <source>Your organisation does not let this application print.</source>
        <translation>您的組織不允許此應用程式列印。</translation>
    </message>
</context>
<context>
    <name>PageView</name>
    <message>
        <source>Page</source>
        <translation>頁面</translation>
    </message>
</context>
<context>
    <name>SandboxCheck</name>
    <message>
        <source>This system does not let users make user namespaces (kernel.unprivileged_userns_clone is 0).</source>
        <translation>本系統不允許使用者建立使用者命名空間（kernel.unprivileged_userns_clone 為 0）。</translation>
    </message>
    <message>
        <source>An administrator can allow them: sysctl -w kernel.unprivileged_userns_clone=1, and the same setting in a file of /etc/sysctl.d/ to keep it.</source>
        <translation>管理員可以允許它：sysctl -w kernel.unprivileged_userns_clone=1，並在 /etc/sysctl.d/ 下的檔案中寫入同一設定以長期保留。</translation>
    </message>
    <message>
        <source>This system allows no user namespaces (user.max_user_namespaces is 0).</source>
        <translation>本系統不允許任何使用者命名空間（user.max_user_namespaces 為 0）。</translation>
    </message>
    <message>
        <source>An administrator can allow them: sysctl -w user.max_user_namespaces=10000, and the same setting in a file of /etc/sysctl.d/ to keep it.</source>
        <translation>管理員可以允許它：sysctl -w user.max_user_namespaces=10000，並在 /etc/sysctl.d/ 下的檔案中寫入同一設定以長期保留。</translation>
    </message>
    <message>
        <source>The system&apos;s limit of user namespaces is reached (user.max_user_namespaces is %1).</source>
        <translation>系統的使用者命名空間數量已達上限（user.max_user_namespaces 為 %1）。</translation>
    </message>
    <message>
        <source>An administrator can raise it: sysctl -w user.max_user_namespaces=%1, and the same setting in a file of /etc/sysctl.d/ to keep it.</source>
        <translation>管理員可以提高上限：sysctl -w user.max_user_namespaces=%1，並在 /etc/sysctl.d/ 下的檔案中寫入同一設定以長期保留。</translation>
    </message>
    <message>
        <source>AppArmor restricts user namespaces (kernel.apparmor_restrict_unprivileged_userns is 1) and no profile allows them to %1.</source>
        <translation>AppArmor 限制了使用者命名空間（kernel.apparmor_restrict_unprivileged_userns 為 1），且沒有設定檔允許 %1 使用它。</translation>
    </message>
    <message>
        <source>An administrator can load the program&apos;s profile: apparmor_parser -r %1</source>
        <translation>管理員可以載入本程式的設定檔：apparmor_parser -r %1</translation>
    </message>
    <message>
        <source>The system refuses this program a user namespace (%1).</source>
        <translation>系統拒絕為本程式建立使用者命名空間（%1）。</translation>
    </message>
    <message>
        <source>An administrator must allow users to make user namespaces (in a container: the container too).</source>
        <translation>管理員須允許使用者建立使用者命名空間（在容器中：容器也須允許）。</translation>
    </message>
    <message>
        <source>The browser engine cannot start its sandbox, so no page can be shown.</source>
        <translation>瀏覽器引擎無法啟動其沙箱，因此無法顯示頁面。</translation>
    </message>
    <message>
        <source>An administrator can add a profile that allows it user namespaces to /etc/apparmor.d/ (the packages carry one, %1; for another path, change the path it names) and load it with apparmor_parser -r.</source>
        <translation>管理員可以在 /etc/apparmor.d/ 中新增允許它使用使用者命名空間的設定檔（套件自帶一份：%1；程式在其他路徑時，改為該路徑），並用 apparmor_parser -r 載入。</translation>
    </message>
</context>
<context>
    <name>SavedPasswords</name>
    <message>
        <source>Save password</source>
        <translation>儲存密碼</translation>
    </message>
    <message>
        <source>Save the password for %1?</source>
        <translation>要為 %1 儲存密碼嗎？</translation>
    </message>
    <message>
        <source>Save the password of %1 for %2?</source>
        <translation>要儲存 %1 在 %2 的密碼嗎？</translation>
    </message>
    <message>
        <source>It is kept in the desktop&apos;s keyring.</source>
        <translation>密碼保存在桌面的金鑰圈中。</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>儲存(&amp;S)</translation>
    </message>
    <message>
        <source>Ne&amp;ver for this site</source>
        <translation>此網站永不儲存(&amp;V)</translation>
    </message>
    <message>
        <source>Not &amp;now</source>
        <translation>暫不(&amp;N)</translation>
    </message>
</context>
<context>
    <name>SitePermissions</name>
    <message>
        <source>show notifications</source>
        <translation>顯示通知</translation>
    </message>
    <message>
        <source>know your location</source>
        <translation>取得您的位置</translation>
    </message>
    <message>
        <source>use your microphone</source>
        <translation>使用您的麥克風</translation>
    </message>
    <message>
        <source>use your camera</source>
        <translation>使用您的攝影機</translation>
    </message>
    <message>
        <source>use your camera and microphone</source>
        <translation>使用您的攝影機和麥克風</translation>
    </message>
    <message>
        <source>hide and lock your mouse pointer</source>
        <translation>隱藏並鎖定滑鼠指標</translation>
    </message>
    <message>
        <source>share your screen</source>
        <translation>分享您的螢幕</translation>
    </message>
    <message>
        <source>share your screen and its sound</source>
        <translation>分享您的螢幕及其聲音</translation>
    </message>
    <message>
        <source>read and change your clipboard</source>
        <translation>讀取和變更您的剪貼簿</translation>
    </message>
    <message>
        <source>use the fonts installed on this computer</source>
        <translation>使用此電腦上安裝的字型</translation>
    </message>
    <message>
        <source>use a feature of this computer</source>
        <translation>使用此電腦的某項功能</translation>
    </message>
    <message>
        <source>Permission</source>
        <translation>權限</translation>
    </message>
    <message>
        <source>%1 wants to %2.</source>
        <translation>%1 想要%2。</translation>
    </message>
    <message>
        <source>&amp;Allow</source>
        <translation>允許(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Deny</source>
        <translation>拒絕(&amp;D)</translation>
    </message>
</context>
<context>
    <name>SkinCaptionButton</name>
    <message>
        <source>Minimize</source>
        <comment>window button</comment>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Restore</source>
        <comment>window button</comment>
        <translation>還原</translation>
    </message>
    <message>
        <source>Maximize</source>
        <comment>window button</comment>
        <translation>最大化</translation>
    </message>
    <message>
        <source>Close</source>
        <comment>window button</comment>
        <translation>關閉</translation>
    </message>
</context>
<context>
    <name>TProgressBar</name>
    <message>
        <source>Progress</source>
        <translation>進度</translation>
    </message>
</context>
<context>
    <name>TSkinData</name>
    <message>
        <source>The skin file &quot;%1&quot; cannot be used: %2.
The window keeps the standard look.</source>
        <translation>無法使用面板檔案「%1」：%2。
視窗保持標準外觀。</translation>
    </message>
</context>
</TS>
