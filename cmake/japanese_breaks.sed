# japanese_breaks.sed - lets troff break a Japanese manual page's lines
# between any two Japanese characters, as Japanese is set: groff 1.22 breaks
# only at spaces, which Japanese text has none of. Run in the C locale, on
# UTF-8 bytes: "\:" (a break point that prints nothing) after every
# three-byte character, but none before closing punctuation, the long vowel
# mark and small kana, nor after opening brackets, which must not begin or
# end a line.
s/([\xe0-\xef][\x80-\xbf][\x80-\xbf])/\1\\:/g
s/\\:(、|。|，|．|・|：|；|」|』|）|］|ー|ぁ|ぃ|ぅ|ぇ|ぉ|っ|ゃ|ゅ|ょ|ァ|ィ|ゥ|ェ|ォ|ッ|ャ|ュ|ョ)/\1/g
s/(「|『|（|［)\\:/\1/g
