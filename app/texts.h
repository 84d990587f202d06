// texts.h - every text the tool shows, as Shift-JIS (code page 932) bytes.
// The comment above each is the same text in UTF-8; the bytes came from
// Python's "cp932" codec, the same table as the code page.
#pragma once

// 現在のゲーム
inline constexpr char kTextCurrentGame[] = "\x8c\xbb\x8d\xdd\x82\xcc\x83Q\x81[\x83\x80";
// 保存スロット1
inline constexpr char kTextSlot1[] = "\x95\xdb\x91\xb6\x83X\x83\x8d\x83" "b\x83g1";
// 保存スロット2
inline constexpr char kTextSlot2[] = "\x95\xdb\x91\xb6\x83X\x83\x8d\x83" "b\x83g2";
// 保存スロット3
inline constexpr char kTextSlot3[] = "\x95\xdb\x91\xb6\x83X\x83\x8d\x83" "b\x83g3";
// 保存スロット4
inline constexpr char kTextSlot4[] = "\x95\xdb\x91\xb6\x83X\x83\x8d\x83" "b\x83g4";
// 保存スロット5
inline constexpr char kTextSlot5[] = "\x95\xdb\x91\xb6\x83X\x83\x8d\x83" "b\x83g5";
// Rdata.csv出力
inline constexpr char kTextRdataLabel[] = "Rdata.csv\x8fo\x97\xcd";
// Ydata.csv出力
inline constexpr char kTextYdataLabel[] = "Ydata.csv\x8fo\x97\xcd";
// 終了
inline constexpr char kTextQuit[] = "\x8fI\x97\xb9";
// 出力中…
inline constexpr char kTextProgress[] = "\x8fo\x97\xcd\x92\x86\x81" "c";
// Hit any key
inline constexpr char kTextHitAnyKey[] = "Hit any key";
// を出力しました  Hit Any Key (after a table's file name: "Rdata.csvを出力しました  Hit Any Key")
inline constexpr char kTextDoneAfterFileName[] = "\x82\xf0\x8fo\x97\xcd\x82\xb5\x82\xdc\x82\xb5\x82\xbd  Hit Any Key";
// retirerikisi.datファイルオープンに失敗1
inline constexpr char kTextRetiredOpenFailed[] = "retirerikisi.dat\x83t\x83@\x83" "C\x83\x8b\x83I\x81[\x83v\x83\x93\x82\xc9\x8e\xb8\x94s1";
// r_kiroku.datファイルオープンに失敗
inline constexpr char kTextCareerOpenFailed[] = "r_kiroku.dat\x83t\x83@\x83" "C\x83\x8b\x83I\x81[\x83v\x83\x93\x82\xc9\x8e\xb8\x94s";
// rekidai_yuushourikisi.datファイルオープンに失敗
inline constexpr char kTextChampionOpenFailed[] = "rekidai_yuushourikisi.dat\x83t\x83@\x83" "C\x83\x8b\x83I\x81[\x83v\x83\x93\x82\xc9\x8e\xb8\x94s";
// ファイル出力オープンに失敗1
inline constexpr char kTextOutputOpenFailed[] = "\x83t\x83@\x83" "C\x83\x8b\x8fo\x97\xcd\x83I\x81[\x83v\x83\x93\x82\xc9\x8e\xb8\x94s1";
// の書き込みに失敗 (after a table's file name: "Rdata.csvの書き込みに失敗")
inline constexpr char kTextWriteFailedAfterFileName[] = "\x82\xcc\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x82\xc9\x8e\xb8\x94s";
// retirerikisi.datの終端orエラーで中断
inline constexpr char kTextEndRetired[] = "retirerikisi.dat\x82\xcc\x8fI\x92[or\x83G\x83\x89\x81[\x82\xc5\x92\x86\x92" "f";
// r_kiroku.dat終端orエラーで中断
inline constexpr char kTextEndCareer[] = "r_kiroku.dat\x8fI\x92[or\x83G\x83\x89\x81[\x82\xc5\x92\x86\x92" "f";
// 2つのファイルで力士ＩＤが異なってしまったので中断
inline constexpr char kTextEndMismatch[] = "2\x82\xc2\x82\xcc\x83t\x83@\x83" "C\x83\x8b\x82\xc5\x97\xcd\x8em\x82h\x82" "c\x82\xaa\x88\xd9\x82\xc8\x82\xc1\x82\xc4\x82\xb5\x82\xdc\x82\xc1\x82\xbd\x82\xcc\x82\xc5\x92\x86\x92" "f";
// rekidai_yuushourikisi.datの終端orエラーで中断
inline constexpr char kTextEndChampion[] = "rekidai_yuushourikisi.dat\x82\xcc\x8fI\x92[or\x83G\x83\x89\x81[\x82\xc5\x92\x86\x92" "f";
