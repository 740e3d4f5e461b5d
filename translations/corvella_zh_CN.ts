<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AddressLine</name>
    <message>
        <source>Address</source>
        <translation>地址</translation>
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
        <translation>此页面已停止工作</translation>
    </message>
    <message numerus="yes">
        <source>The process that shows the page ended abnormally %n times in a row, so it is not loaded again by itself.</source>
        <translation>
            <numerusform>显示此页面的进程连续 %n 次异常结束，因此不再自动重新加载。</numerusform>
        </translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>This page could not be loaded</source>
        <translation>无法加载此页面</translation>
    </message>
    <message>
        <source>It is tried again by itself as soon as it can be reached.</source>
        <translation>一旦可以访问，将自动重新加载。</translation>
    </message>
    <message>
        <source>The site&apos;s certificate is for another host name.</source>
        <translation>该网站的证书是为另一个主机名签发的。</translation>
    </message>
    <message>
        <source>The site&apos;s certificate has expired or is not valid yet.</source>
        <translation>该网站的证书已过期或尚未生效。</translation>
    </message>
    <message>
        <source>The site&apos;s certificate is not valid.</source>
        <translation>该网站的证书无效。</translation>
    </message>
    <message>
        <source>The site&apos;s certificate was issued by an authority this program does not trust.</source>
        <translation>该网站的证书由本程序不信任的颁发机构签发。</translation>
    </message>
    <message>
        <source>The site&apos;s certificate has been revoked.</source>
        <translation>该网站的证书已被吊销。</translation>
    </message>
    <message>
        <source>Host: %1. Certificate fingerprint (SHA-256): %2.</source>
        <translation>主机：%1。证书指纹（SHA-256）：%2。</translation>
    </message>
    <message>
        <source>If it is your organisation&apos;s own, an administrator can compare the fingerprint and trust the certificate for this program with &quot;corvella-ini trust&quot;.</source>
        <translation>如果这是贵单位自己的证书，管理员可以核对指纹，并用“corvella-ini trust”让本程序信任该证书。</translation>
    </message>
    <message>
        <source>This site&apos;s certificate was refused</source>
        <translation>该网站的证书已被拒绝</translation>
    </message>
    <message>
        <source>Nothing was sent to the site.</source>
        <translation>没有向该网站发送任何内容。</translation>
    </message>
    <message>
        <source>Opened in your web browser: %1</source>
        <translation>已在网页浏览器中打开：%1</translation>
    </message>
    <message>
        <source>Opened in your web browser a moment ago; not again so soon: %1</source>
        <translation>刚刚已在网页浏览器中打开，不会这么快再次打开：%1</translation>
    </message>
    <message>
        <source>Not shown: your organisation does not let this window show %1</source>
        <translation>未显示：您的组织不允许此窗口显示 %1</translation>
    </message>
</context>
<context>
    <name>ClientCertificates</name>
    <message>
        <source>Client certificate</source>
        <translation>客户端证书</translation>
    </message>
    <message>
        <source>The password is not right. The password of the client certificate %1:</source>
        <translation>密码不正确。请输入客户端证书 %1 的密码：</translation>
    </message>
    <message>
        <source>The password of the client certificate %1, for this run:</source>
        <translation>客户端证书 %1 的密码（仅用于本次运行）：</translation>
    </message>
    <message>
        <source>%1 (issued by %2, valid until %3)</source>
        <translation>%1（由 %2 颁发，有效期至 %3）</translation>
    </message>
    <message>
        <source>%1 asks for a certificate to identify you. Which one?</source>
        <translation>%1 要求用证书确认您的身份。使用哪一个？</translation>
    </message>
    <message>
        <source>%1 asks for a certificate to identify you. Send %2 (issued by %3)?</source>
        <translation>%1 请求用证书识别您的身份。发送 %2（颁发者 %3）吗？</translation>
    </message>
    <message>
        <source>&amp;Send</source>
        <translation>发送(&amp;S)</translation>
    </message>
</context>
<context>
    <name>DesktopNotifications</name>
    <message>
        <source>Open</source>
        <translation>打开</translation>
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
        <translation>打开</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>在文件夹中显示</translation>
    </message>
    <message>
        <source>&amp;Retry</source>
        <translation>重试(&amp;R)</translation>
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
        <translation>失败：%1</translation>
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
        <translation>保存文件</translation>
    </message>
    <message>
        <source>the server ended it early</source>
        <translation>服务器提前结束了下载</translation>
    </message>
    <message>
        <source>no data for %1 s</source>
        <translation>%1 秒内未收到数据</translation>
    </message>
    <message>
        <source>Your organisation does not let this application download files.</source>
        <translation>您的组织不允许此应用下载文件。</translation>
    </message>
</context>
<context>
    <name>DownloadsWindow</name>
    <message>
        <source>Downloads</source>
        <translation>下载</translation>
    </message>
</context>
<context>
    <name>FindBar</name>
    <message>
        <source>Find in page</source>
        <translation>在页面中查找</translation>
    </message>
    <message>
        <source>Text to find</source>
        <translation>要查找的文字</translation>
    </message>
    <message>
        <source>Matches</source>
        <translation>匹配项</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>第 %1 项，共 %2 项</translation>
    </message>
    <message>
        <source>Previous match</source>
        <translation>上一个匹配项</translation>
    </message>
    <message>
        <source>Next match</source>
        <translation>下一个匹配项</translation>
    </message>
    <message>
        <source>Close the find bar</source>
        <translation>关闭查找栏</translation>
    </message>
    <message>
        <source>No match</source>
        <translation>无匹配项</translation>
    </message>
</context>
<context>
    <name>FullScreenWindow</name>
    <message>
        <source>Press Esc to leave full screen</source>
        <translation>按 Esc 退出全屏</translation>
    </message>
</context>
<context>
    <name>LinkHandlers</name>
    <message>
        <source>Let %1 open %2: links?</source>
        <translation>允许 %1 打开 %2: 链接吗？</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>链接</translation>
    </message>
    <message>
        <source>%1 asks for it: the %2: links of other programs would open its page here.</source>
        <translation>%1 请求此权限：其他程序中的 %2: 链接将在此处打开它的页面。</translation>
    </message>
    <message>
        <source>&amp;Make it the desktop&apos;s program for %1: links</source>
        <translation>设为桌面打开 %1: 链接的默认程序(&amp;M)</translation>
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
        <translation>找不到服务器的名称。</translation>
    </message>
    <message>
        <source>The server refused the connection.</source>
        <translation>服务器拒绝了连接。</translation>
    </message>
    <message>
        <source>The connection to the server was cut off.</source>
        <translation>与服务器的连接被中断。</translation>
    </message>
    <message>
        <source>This computer is not connected to the network.</source>
        <translation>此计算机未连接到网络。</translation>
    </message>
    <message>
        <source>The server took too long to answer.</source>
        <translation>服务器响应时间过长。</translation>
    </message>
    <message>
        <source>The page could not be loaded.</source>
        <translation>无法加载该页面。</translation>
    </message>
    <message>
        <source>The proxy could not be reached.</source>
        <translation>无法连接到代理服务器。</translation>
    </message>
    <message>
        <source>The proxy %1 could not be reached.</source>
        <translation>无法连接到代理服务器 %1。</translation>
    </message>
</context>
<context>
    <name>LoginDialog</name>
    <message>
        <source>Sign in</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>The proxy %1 asks for a user name and password.</source>
        <translation>代理服务器 %1 要求输入用户名和密码。</translation>
    </message>
    <message>
        <source>%1 asks for a user name and password.</source>
        <translation>%1 要求输入用户名和密码。</translation>
    </message>
    <message>
        <source>Realm:</source>
        <translation>领域：</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>用户名：</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>密码：</translation>
    </message>
</context>
<context>
    <name>OtherSchemes</name>
    <message>
        <source>Open with the desktop</source>
        <translation>用桌面的应用程序打开</translation>
    </message>
    <message>
        <source>Open this %1: address with the desktop&apos;s application?

%2 asks to open %3</source>
        <translation>用桌面的应用程序打开这个 %1: 地址吗？

%2 要求打开 %3</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>打开(&amp;O)</translation>
    </message>
</context>
<context>
    <name>PageMenu</name>
    <message>
        <source>No suggestions</source>
        <translation>没有建议</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>剪切</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Open link in browser</source>
        <translation>在浏览器中打开链接</translation>
    </message>
    <message>
        <source>Copy link address</source>
        <translation>复制链接地址</translation>
    </message>
    <message>
        <source>Save image...</source>
        <translation>保存图片...</translation>
    </message>
    <message>
        <source>Copy image</source>
        <translation>复制图片</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>后退</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>前进</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>重新加载</translation>
    </message>
    <message>
        <source>Print...</source>
        <translation>打印...</translation>
    </message>
    <message>
        <source>View page source</source>
        <translation>查看网页源代码</translation>
    </message>
    <message>
        <source>Inspect</source>
        <translation>检查</translation>
    </message>
    <message>
        <source>Inspect: %1</source>
        <translation>检查：%1</translation>
    </message>
</context>
<context>
    <name>PagePrinter</name>
    <message>
        <source>Print</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>Your organisation does not let this application print.</source>
        <translation>您的组织不允许此应用打印。</translation>
    </message>
</context>
<context>
    <name>PageView</name>
    <message>
        <source>Page</source>
        <translation>页面</translation>
    </message>
</context>
<context>
    <name>SandboxCheck</name>
    <message>
        <source>This system does not let users make user namespaces (kernel.unprivileged_userns_clone is 0).</source>
        <translation>本系统不允许用户创建用户命名空间（kernel.unprivileged_userns_clone 为 0）。</translation>
    </message>
    <message>
        <source>An administrator can allow them: sysctl -w kernel.unprivileged_userns_clone=1, and the same setting in a file of /etc/sysctl.d/ to keep it.</source>
        <translation>管理员可以允许它：sysctl -w kernel.unprivileged_userns_clone=1，并在 /etc/sysctl.d/ 下的文件中写入同一设置以长期保留。</translation>
    </message>
    <message>
        <source>This system allows no user namespaces (user.max_user_namespaces is 0).</source>
        <translation>本系统不允许任何用户命名空间（user.max_user_namespaces 为 0）。</translation>
    </message>
    <message>
        <source>An administrator can allow them: sysctl -w user.max_user_namespaces=10000, and the same setting in a file of /etc/sysctl.d/ to keep it.</source>
        <translation>管理员可以允许它：sysctl -w user.max_user_namespaces=10000，并在 /etc/sysctl.d/ 下的文件中写入同一设置以长期保留。</translation>
    </message>
    <message>
        <source>The system&apos;s limit of user namespaces is reached (user.max_user_namespaces is %1).</source>
        <translation>系统的用户命名空间数量已达上限（user.max_user_namespaces 为 %1）。</translation>
    </message>
    <message>
        <source>An administrator can raise it: sysctl -w user.max_user_namespaces=%1, and the same setting in a file of /etc/sysctl.d/ to keep it.</source>
        <translation>管理员可以提高上限：sysctl -w user.max_user_namespaces=%1，并在 /etc/sysctl.d/ 下的文件中写入同一设置以长期保留。</translation>
    </message>
    <message>
        <source>AppArmor restricts user namespaces (kernel.apparmor_restrict_unprivileged_userns is 1) and no profile allows them to %1.</source>
        <translation>AppArmor 限制了用户命名空间（kernel.apparmor_restrict_unprivileged_userns 为 1），且没有配置文件允许 %1 使用它。</translation>
    </message>
    <message>
        <source>An administrator can load the program&apos;s profile: apparmor_parser -r %1</source>
        <translation>管理员可以加载本程序的配置文件：apparmor_parser -r %1</translation>
    </message>
    <message>
        <source>The system refuses this program a user namespace (%1).</source>
        <translation>系统拒绝为本程序创建用户命名空间（%1）。</translation>
    </message>
    <message>
        <source>An administrator must allow users to make user namespaces (in a container: the container too).</source>
        <translation>管理员须允许用户创建用户命名空间（在容器中：容器也须允许）。</translation>
    </message>
    <message>
        <source>The browser engine cannot start its sandbox, so no page can be shown.</source>
        <translation>浏览器引擎无法启动其沙箱，因此无法显示页面。</translation>
    </message>
    <message>
        <source>An administrator can add a profile that allows it user namespaces to /etc/apparmor.d/ (the packages carry one, %1; for another path, change the path it names) and load it with apparmor_parser -r.</source>
        <translation>管理员可以在 /etc/apparmor.d/ 中添加允许它使用用户命名空间的配置文件（软件包自带一份：%1；程序在其他路径时，改为该路径），并用 apparmor_parser -r 加载。</translation>
    </message>
</context>
<context>
    <name>SavedPasswords</name>
    <message>
        <source>Save password</source>
        <translation>保存密码</translation>
    </message>
    <message>
        <source>Save the password for %1?</source>
        <translation>要为 %1 保存密码吗？</translation>
    </message>
    <message>
        <source>Save the password of %1 for %2?</source>
        <translation>要保存 %1 在 %2 的密码吗？</translation>
    </message>
    <message>
        <source>It is kept in the desktop&apos;s keyring.</source>
        <translation>密码保存在桌面的密钥环中。</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>Ne&amp;ver for this site</source>
        <translation>此网站永不保存(&amp;V)</translation>
    </message>
    <message>
        <source>Not &amp;now</source>
        <translation>暂不(&amp;N)</translation>
    </message>
</context>
<context>
    <name>SitePermissions</name>
    <message>
        <source>show notifications</source>
        <translation>显示通知</translation>
    </message>
    <message>
        <source>know your location</source>
        <translation>获取您的位置</translation>
    </message>
    <message>
        <source>use your microphone</source>
        <translation>使用您的麦克风</translation>
    </message>
    <message>
        <source>use your camera</source>
        <translation>使用您的摄像头</translation>
    </message>
    <message>
        <source>use your camera and microphone</source>
        <translation>使用您的摄像头和麦克风</translation>
    </message>
    <message>
        <source>hide and lock your mouse pointer</source>
        <translation>隐藏并锁定鼠标指针</translation>
    </message>
    <message>
        <source>share your screen</source>
        <translation>共享您的屏幕</translation>
    </message>
    <message>
        <source>share your screen and its sound</source>
        <translation>共享您的屏幕及其声音</translation>
    </message>
    <message>
        <source>read and change your clipboard</source>
        <translation>读取和更改您的剪贴板</translation>
    </message>
    <message>
        <source>use the fonts installed on this computer</source>
        <translation>使用此计算机上安装的字体</translation>
    </message>
    <message>
        <source>use a feature of this computer</source>
        <translation>使用此计算机的某项功能</translation>
    </message>
    <message>
        <source>Permission</source>
        <translation>权限</translation>
    </message>
    <message>
        <source>%1 wants to %2.</source>
        <translation>%1 想要%2。</translation>
    </message>
    <message>
        <source>&amp;Allow</source>
        <translation>允许(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Deny</source>
        <translation>拒绝(&amp;D)</translation>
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
        <translation>还原</translation>
    </message>
    <message>
        <source>Maximize</source>
        <comment>window button</comment>
        <translation>最大化</translation>
    </message>
    <message>
        <source>Close</source>
        <comment>window button</comment>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>TProgressBar</name>
    <message>
        <source>Progress</source>
        <translation>进度</translation>
    </message>
</context>
<context>
    <name>TSkinData</name>
    <message>
        <source>The skin file &quot;%1&quot; cannot be used: %2.
The window keeps the standard look.</source>
        <translation>无法使用皮肤文件“%1”：%2。
窗口保持标准外观。</translation>
    </message>
</context>
</TS>
